#pragma once

#include "errors.h"

#include <QString>
#include <nlohmann/json.hpp>

// The JSON replies of outside services, with their members in the order they came (the first match of a
// walk depends on it).
using JsonOrdenado = nlohmann::ordered_json;

// The deepest nesting a reply may have. Reading does not recurse, but copying, printing or walking a tree
// does: a reply of a few hundred kilobytes nested deep enough would overflow the host's stack.
constexpr int profundidadeMaximaJson = 64;

// Text that is not JSON.
class JsonInvalido final : public Error {
public:
    JsonInvalido() : Error(QStringLiteral("A resposta não é um JSON válido.")) {}
};

// A reply nested deeper than profundidadeMaximaJson, refused before any of it is used.
class JsonProfundoDemais final : public Error {
public:
    JsonProfundoDemais()
        : Error(QStringLiteral("A resposta tem mais de %1 níveis de aninhamento.")
                    .arg(profundidadeMaximaJson)) {}
};

// An outside service's reply as JSON; raises JsonInvalido or JsonProfundoDemais.
JsonOrdenado leJson(const QString& texto);
