#pragma once

#include <QString>
#include <QVariant>

// The pending orders a registry check walks, as the integration screen lists them: each row an order with
// its tick.
class PedidosPendentes {
public:
    virtual ~PedidosPendentes() = default;

    virtual int linhas() const = 0;
    // A column of a row (SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, REPRESENTANTE, TIPO_PESSOA, CGC, UF,
    // CODIGO_EMPRESA, CONSULTA_SEFAZ).
    virtual QVariant valor(int linha, const QString& coluna) const = 0;
    virtual bool marcado(int linha) const = 0;
    virtual void desmarca(int linha) = 0;

    // Around a walk of every row: the list need not repaint between rows; at the end it stands on the last
    // row walked.
    virtual void iniciaPercurso() {}
    virtual void terminaPercurso() {}
};
