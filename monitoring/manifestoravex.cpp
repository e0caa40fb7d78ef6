/*
 * Compares a route read again with the manifest made of it and brings the manifest into line.
 * leManifesto loads the stored state, segueRota derives the differences and looks for an obstacle,
 * and only then are the updates run. Because all checks come before the first write, a refused
 * route leaves the manifest's rows untouched. Orders new to the route are detected here but not
 * added.
 */
#include "manifestoravex.h"

#include "importacaorotas.h"
#include "linhasconsulta.h"
#include "sqlquery.h"
#include "trocamonitoramento.h"

#include <QSet>
#include <cmath>

namespace {

// The stored side of the comparison. The keys of pedidosFaturados serve as the set of orders
// already on the route; the values matter only for orders being taken off.
struct Manifesto {
    qint64 veiculo = 0;
    double km = 0;
    bool expedido = false;
    // The orders the route's imports put on it, and whether each is billed.
    QHash<qint64, bool> pedidosFaturados;
};

Manifesto leManifesto(TDatabase& database, qint64 romaneio, qint64 idRetorno) {
    Manifesto manifesto;
    const QVariantMap parametros{{QStringLiteral("romaneio"), romaneio},
                                 {QStringLiteral("retorno"), idRetorno}};
    // Without a manifest row the defaults stay: vehicle 0, distance 0, not shipped. A null vehicle
    // or distance reads as 0 as well.
    if (const auto linha =
            linhaConsulta(database,
                          QStringLiteral("SELECT CODIGO_VEICULO, KM_FINAL, DATA_EXPEDICAO FROM "
                                         "ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :romaneio"),
                          {{QStringLiteral("romaneio"), romaneio}})) {
        manifesto.veiculo = linha->value(QStringLiteral("CODIGO_VEICULO")).toLongLong();
        manifesto.km = linha->value(QStringLiteral("KM_FINAL")).toDouble();
        manifesto.expedido = !linha->value(QStringLiteral("DATA_EXPEDICAO")).isNull();
    }
    // An order must be both on the manifest and recorded under this return. One put on the
    // manifest by other means is not loaded, so it is never taken for an order withdrawn from the
    // route.
    for (const QVariantMap& pedido : linhasConsulta(
             database,
             QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO, P.SITUACAO FROM ZORVA_VEN.PEDIDO P WHERE "
                            "P.SEQUENCIAL_ROMANEIO = :romaneio AND EXISTS (SELECT 1 FROM "
                            "ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP WHERE RP.ID_RETORNO_ROTEIRIZADOR "
                            "= :retorno AND RP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)"),
             parametros)) {
        manifesto.pedidosFaturados.insert(pedido.value(QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong(),
                                          pedido.value(QStringLiteral("SITUACAO")).toString() == u'F');
    }
    return manifesto;
}

// The orders come out of a hash in no fixed order; sorting the copy gives the same text for the
// same set.
QString listaPedidos(QList<qint64> pedidos) {
    std::sort(pedidos.begin(), pedidos.end());
    QStringList textos;
    for (const qint64 pedido : pedidos)
        textos << QString::number(pedido);
    return textos.join(QStringLiteral(", "));
}

// One map serves several statements, so it can hold names a statement lacks: the DELETE below
// receives a romaneio it does not use. That is why bindUsed takes the values here.
void executa(TDatabase& database, const QString& sql, const QVariantMap& valores) {
    SqlQuery comando(database);
    comando.prepare(sql);
    comando.bindUsed(valores);
    comando.exec();
}

} // namespace

// With orders 1, 2, 3 stored and 2, 3, 4 on the route, 1 is withdrawn, 4 is new, and 2 and 3 are
// kept. The importer must already hold the manifest, since romaneioAtual and idRetorno are read
// from it at the start.
bool segueRota(TrocaMonitoramento& troca, ImportacaoRotas& importacao, const RotaRavex& rota, qint64 veiculo,
               const QList<ItemRota>& itens) {
    TDatabase& database = troca.database();
    const qint64 romaneio = importacao.romaneioAtual();
    const Manifesto manifesto = leManifesto(database, romaneio, importacao.idRetorno());
    QSet<qint64> naRota;
    for (const ItemRota& item : itens)
        naRota.insert(item.pedido);
    QList<qint64> retirados;
    for (auto pedido = manifesto.pedidosFaturados.cbegin(); pedido != manifesto.pedidosFaturados.cend();
         ++pedido) {
        if (!naRota.contains(pedido.key()))
            retirados << pedido.key();
    }
    // New orders are kept apart from `mudancas`: they make the route differ, but are named only in
    // a refusal.
    bool temNovos = false;
    for (const qint64 pedido : std::as_const(naRota))
        temNovos = temNovos || !manifesto.pedidosFaturados.contains(pedido);

    QStringList mudancas;
    const bool outroVeiculo = manifesto.veiculo != veiculo;
    // The distance as the manifest keeps it, in metres: a route read again gives the same figure.
    const bool outraDistancia = std::llround(manifesto.km * 1000) != std::llround(rota.km * 1000);
    if (outroVeiculo)
        mudancas << QStringLiteral("veículo %1").arg(rota.placa);
    if (outraDistancia)
        mudancas << QStringLiteral("distância de %1 km").arg(rota.km);
    if (!retirados.isEmpty())
        mudancas << QStringLiteral("pedidos retirados: %1").arg(listaPedidos(retirados));
    if (mudancas.isEmpty() && !temNovos)
        return true;

    QString impedimento;
    // A shipped manifest blocks every difference, new orders included. Otherwise only billed
    // orders among the withdrawn ones block; a billed order that stays on the route does not.
    if (manifesto.expedido) {
        impedimento = QStringLiteral("o romaneio %1 já foi expedido").arg(romaneio);
    } else {
        QList<qint64> faturados;
        for (const qint64 pedido : std::as_const(retirados)) {
            if (manifesto.pedidosFaturados.value(pedido))
                faturados << pedido;
        }
        if (!faturados.isEmpty())
            impedimento = QStringLiteral("o pedido %1 já foi faturado").arg(listaPedidos(faturados));
    }
    if (!impedimento.isEmpty()) {
        // When new orders are the only difference, this is what fills the parentheses of the
        // message.
        if (temNovos)
            mudancas << QStringLiteral("pedidos novos");
        const QString texto =
            QStringLiteral("A rota %1 mudou na plataforma (%2), mas %3: o romaneio fica como "
                           "estava.")
                .arg(rota.id, mudancas.join(QStringLiteral("; ")), impedimento);
        // The inconsistency is recorded against the manifest with 0 in the second argument, as it
        // concerns the route and not a single order.
        importacao.registraInconsistencia(romaneio, 0, rota.placa, texto);
        troca.exibirLog(texto, CorLog::Falha);
        return false;
    }

    // Both columns are written even if only one differs; the other receives the value the route
    // gives for it.
    if (outroVeiculo || outraDistancia) {
        executa(
            database,
            QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET CODIGO_VEICULO = :veiculo, KM_FINAL = :km WHERE "
                           "SEQUENCIAL_ROMANEIO = :romaneio"),
            {{QStringLiteral("veiculo"), veiculo},
             {QStringLiteral("km"), rota.km},
             {QStringLiteral("romaneio"), romaneio}});
    }
    const QVariantMap daRota{{QStringLiteral("retorno"), importacao.idRetorno()},
                             {QStringLiteral("romaneio"), romaneio}};
    // The UPDATE also asks for this manifest's number, so an order that now sits on another
    // manifest keeps its place there. The DELETE drops the order's link to the return, so the next
    // leManifesto no longer counts it as part of the route.
    for (const qint64 pedido : std::as_const(retirados)) {
        QVariantMap valores = daRota;
        valores.insert(QStringLiteral("pedido"), pedido);
        executa(database,
                QStringLiteral(
                    "UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, USUARIO_INCLUSAO_ROMANEIO = "
                    "NULL, DATA_INCLUSAO_ROMANEIO = NULL, ORDEM_CARREGAMENTO = NULL, SEQUENCIA_ENTREGA = "
                    "NULL WHERE SEQUENCIAL_PEDIDO = :pedido AND SEQUENCIAL_ROMANEIO = :romaneio"),
                valores);
        executa(database,
                QStringLiteral(
                    "DELETE FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE ID_RETORNO_ROTEIRIZADOR = "
                    ":retorno AND SEQUENCIAL_PEDIDO = :pedido"),
                valores);
    }
    for (const ItemRota& item : itens) {
        // Orders new to the route are passed over; the UPDATE below is for those leManifesto found
        // recorded under the return.
        if (!manifesto.pedidosFaturados.contains(item.pedido))
            continue;
        QVariantMap valores = daRota;
        valores.insert(QStringLiteral("pedido"), item.pedido);
        valores.insert(QStringLiteral("placa"), rota.placa);
        valores.insert(QStringLiteral("ordem"), item.ordemCarregamento);
        executa(database,
                QStringLiteral("UPDATE ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO SET PLACA = :placa, "
                               "ORDEM_CARREGAMENTO = :ordem WHERE ID_RETORNO_ROTEIRIZADOR = :retorno AND "
                               "SEQUENCIAL_PEDIDO = :pedido"),
                valores);
    }
    // When only new orders joined, the list is empty and no change message is shown.
    if (!mudancas.isEmpty()) {
        troca.exibirLog(QStringLiteral("Roteirização id: %1 alterada na plataforma: %2.")
                            .arg(rota.id, mudancas.join(QStringLiteral("; "))),
                        CorLog::Destaque);
    }
    return true;
}
