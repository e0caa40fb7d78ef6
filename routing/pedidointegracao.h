#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class TDatabase;

// An order as the marking step records it: its number as text (padded or not), its situation when it
// was ticked and its integration letter ("E").
struct PedidoEnviado {
    QString numeroPedido;
    QString situacaoPedido;
    QString situacaoIntegracao;
};

// Records every order of the list as sent in the given file, updating its row or adding one. A sequence
// value is drawn for every order, also for one that already has its row. `aposCada` runs after each order
// recorded (the screen's progress); the first failure ends the loop and is raised, and the caller's
// transaction takes the earlier orders back.
void atualizaPedidoIntegracao(TDatabase& database, const QList<PedidoEnviado>& pedidos,
                              const QString& nomeArquivo, const std::function<void()>& aposCada = {});

// A customer sent to the Visilog router: its code (as text), its integration letter and its sheet.
struct ClienteEnviado {
    QString codigoCliente;
    QString situacaoIntegracao;
};

void atualizaClienteIntegracao(TDatabase& database, const QList<ClienteEnviado>& clientes,
                               const QString& nomeArquivo);

// SITUACAO_INTEGRACAO of the customer's row in CLIENTE_INTEGRACAO (empty when the row has none); none
// when the customer has no row.
std::optional<QString> situacaoClienteIntegrado(TDatabase& database, const QVariant& codigoCliente);
