#include "reservapedidos.h"

#include "database.h"
#include "listasin.h"
#include "sessionservices.h"
#include "sqlquery.h"

#include <QFileInfo>

namespace {

// Reading every row takes every lock.
void travaLinhas(TDatabase& database, const QString& select) {
    SqlQuery trava(database);
    trava.exec(select + database.dialect().lockRows());
    while (trava.next()) {
    }
}

} // namespace

QString PedidosReservados::aviso() const {
    if (jaEnviados.isEmpty())
        return {};
    const bool um = jaEnviados.size() == 1;
    return QStringLiteral("%1 %2 já %3 enviado%4 por outra sessão depois que a lista foi localizada e não "
                          "%5 enviado%4 de novo.")
        .arg(um ? QStringLiteral("O pedido") : QStringLiteral("Os pedidos"),
             jaEnviados.join(QStringLiteral(", ")), um ? QStringLiteral("foi") : QStringLiteral("foram"),
             um ? QString() : QStringLiteral("s"), um ? QStringLiteral("será") : QStringLiteral("serão"));
}

PedidosReservados reservaPedidos(TDatabase& database, const QList<qlonglong>& pedidos, bool soPendentes,
                                 bool refazClausula) {
    const QStringList listas = listasIn(pedidos);
    for (const QString& lista : listas)
        travaLinhas(database, QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO P WHERE "
                                             "P.SEQUENCIAL_PEDIDO IN %1 ORDER BY P.SEQUENCIAL_PEDIDO")
                                  .arg(lista));
    PedidosReservados reservados;
    reservados.aceitos = QSet<qlonglong>(pedidos.cbegin(), pedidos.cend());
    if (!soPendentes)
        return reservados;
    for (const QString& lista : listas) {
        SqlQuery enviados(database);
        enviados.exec(
            QStringLiteral("SELECT SEQUENCIAL_PEDIDO, NOME_ARQUIVO FROM ZORVA_VEN.PEDIDO_INTEGRACAO "
                           "WHERE SEQUENCIAL_PEDIDO IN %1 ORDER BY SEQUENCIAL_PEDIDO")
                .arg(lista));
        while (enviados.next()) {
            const qlonglong pedido = enviados.value(0).toLongLong();
            reservados.aceitos.remove(pedido);
            const QString arquivo = QFileInfo(enviados.value(1).toString()).fileName();
            reservados.jaEnviados << (arquivo.isEmpty() ? QString::number(pedido)
                                                        : QStringLiteral("%1 (%2)").arg(pedido).arg(arquivo));
        }
    }
    if (reservados.jaEnviados.isEmpty() || !refazClausula)
        return reservados;
    LimpaClausulaIn(ChaveClausulaIn::PedidosMarcados);
    ClausulaIn clausula;
    for (const qlonglong pedido : pedidos)
        if (reservados.aceitos.contains(pedido))
            clausula.insere(ChaveClausulaIn::PedidosMarcados, pedido);
    return reservados;
}

void reservaClientes(TDatabase& database, const QList<qlonglong>& pedidos) {
    for (const QString& lista : listasIn(pedidos))
        travaLinhas(database,
                    QStringLiteral("SELECT C.CODIGO_CLIENTE FROM ZORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE "
                                   "IN (SELECT P.CODIGO_CLIENTE FROM ZORVA_VEN.PEDIDO P WHERE "
                                   "P.SEQUENCIAL_PEDIDO IN %1) ORDER BY C.CODIGO_CLIENTE")
                        .arg(lista));
}
