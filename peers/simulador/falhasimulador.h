#pragma once

#include <QString>
#include <stdexcept>

// What the router simulator cannot do, in words for the operator (UTF-8 in what()).
class FalhaSimulador final : public std::runtime_error {
public:
    explicit FalhaSimulador(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};
