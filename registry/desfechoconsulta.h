#pragma once

#include <QColor>
#include <QString>
#include <optional>

// What a checked order gets: its registry situation, the customer's history text, and its row on the
// outcome list.
struct DesfechoConsulta {
    // ZORVA_VEN.PEDIDO.SITUACAO_SINTEGRA: "H" enabled, "B" blocked, "N" not consulted.
    QString situacaoSintegra;
    // The customer's history row; none when empty.
    QString historico;
    QString situacao;
    QString cor;
    bool bloqueia = false;
    bool naoConsultado = false;

    // "SIM" or "NÃO" in the outcome list.
    QString textoBloqueado() const;
};

// By the result of the registry consult (a ResultadoConsulta): enabled, blocked, exempt when the registry
// knows no registration of the document, not consulted when it gave no answer (or for any other value).
DesfechoConsulta desfechoConsulta(int resultado);
// A customer that is not a legal entity is not consulted.
DesfechoConsulta desfechoSemConsulta();
// The row of an order whose handling failed.
DesfechoConsulta desfechoErro();

// The "Cliente" column: the code right-aligned in 8 characters, "-", the order's representative.
QString textoCliente(qint64 codigoCliente, const QString& representante);

// The text colour of an outcome row: green for "Green", red for "Red", black for any other value;
// nothing when the row has none.
std::optional<QColor> corDoTexto(const QString& cor);
