#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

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

// SITUACAO_INTEGRACAO of the rows in CLIENTE_INTEGRACAO of the customers, by customer code (empty when the
// row has none), read in one statement for up to 500 customers; a customer without a row is not in it.
QHash<qlonglong, QString> situacoesClientesIntegrados(TDatabase& database,
                                                      const QList<qlonglong>& codigosClientes);
