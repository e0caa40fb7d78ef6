#include "reservapedidos.h"

#include "database.h"
#include "sessionservices.h"
#include "sqlquery.h"

#include <QFileInfo>

namespace {

const QString pedidosMarcados =
    QStringLiteral("(SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1)");

// Reading every row takes every lock: in key order, so two sessions never wait on each other in a circle.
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
    return QStringLiteral("%1 %2 já %3 enviado%4 por outra sessão depois que a lista foi localizada e não "
                          "%5 enviado%4 de novo.")
        .arg(jaEnviados.size() == 1 ? QStringLiteral("O pedido") : QStringLiteral("Os pedidos"),
             jaEnviados.join(QStringLiteral(", ")),
             jaEnviados.size() == 1 ? QStringLiteral("foi") : QStringLiteral("foram"),
             jaEnviados.size() == 1 ? QString() : QStringLiteral("s"),
             jaEnviados.size() == 1 ? QStringLiteral("será") : QStringLiteral("serão"));
}

PedidosReservados reservaPedidos(TDatabase& database, const QList<qlonglong>& pedidos, bool soPendentes) {
    travaLinhas(database, QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO P WHERE "
                                         "P.SEQUENCIAL_PEDIDO IN %1 ORDER BY P.SEQUENCIAL_PEDIDO")
                              .arg(pedidosMarcados));
    PedidosReservados reservados;
    reservados.aceitos = QSet<qlonglong>(pedidos.cbegin(), pedidos.cend());
    if (!soPendentes)
        return reservados;
    SqlQuery enviados(database);
    enviados.exec(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, NOME_ARQUIVO FROM ZORVA_VEN.PEDIDO_INTEGRACAO "
                                 "WHERE SEQUENCIAL_PEDIDO IN %1 ORDER BY SEQUENCIAL_PEDIDO")
                      .arg(pedidosMarcados));
    while (enviados.next()) {
        const qlonglong pedido = enviados.value(0).toLongLong();
        reservados.aceitos.remove(pedido);
        const QString arquivo = QFileInfo(enviados.value(1).toString()).fileName();
        reservados.jaEnviados << (arquivo.isEmpty() ? QString::number(pedido)
                                                    : QStringLiteral("%1 (%2)").arg(pedido).arg(arquivo));
    }
    if (reservados.jaEnviados.isEmpty())
        return reservados;
    LimpaClausulaIn(ChaveClausulaIn::PedidosMarcados);
    ClausulaIn clausula;
    for (const qlonglong pedido : pedidos)
        if (reservados.aceitos.contains(pedido))
            clausula.insere(ChaveClausulaIn::PedidosMarcados, pedido);
    return reservados;
}

void reservaClientes(TDatabase& database) {
    travaLinhas(database, QStringLiteral("SELECT C.CODIGO_CLIENTE FROM ZORVA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE "
                                         "IN (SELECT P.CODIGO_CLIENTE FROM ZORVA_VEN.PEDIDO P WHERE "
                                         "P.SEQUENCIAL_PEDIDO IN %1) ORDER BY C.CODIGO_CLIENTE")
                              .arg(pedidosMarcados));
}
