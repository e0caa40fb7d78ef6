/*
 * Turns one planned route into a load manifest and links its orders to it. The vehicle and the
 * route's items are obtained first; then a transaction opens, a named lock is taken, and the
 * manifest is either resumed or created. The orders follow one at a time, each with its own
 * commit, so an interrupted import can be run again and continues where it stopped. The manifest
 * number is shared through troca.vSequencialRomaneio, which must be settled before any order is
 * compared with it.
 */
#include "rotaravex.h"

#include "importacaorotas.h"
#include "linhasconsulta.h"
#include "manifestoravex.h"
#include "rowcachemodel.h"
#include "sessionservices.h"
#include "transacao.h"
#include "travanome.h"
#include "trocamonitoramento.h"

namespace {

// The parsed items together with the raw reply, which importaRota still needs for the log rows of
// the orders.
struct ItensRota {
    Resposta resposta{};
    QList<ItemRota> itens{};
};

ItensRota obterItensRota(TrocaMonitoramento& troca, const RotaRavex& rota) {
    Requisicao requisicao{.recurso = QStringLiteral("obterItensRota"),
                          .progresso = QStringLiteral("Localizando Ítens Rotas..."),
                          .metodo = QByteArrayLiteral("GET"),
                          .substituicoes = {{QStringLiteral(":id_rota"), rota.id}},
                          .pendente = QStringLiteral("Atualização de Ítens Rotas Pendente"),
                          .prefixoFalha = QStringLiteral("Atenção! Falha na Atualização de Ítens Rotas - ")};
    ItensRota itens{.resposta = troca.executa(requisicao)};
    if (!itens.resposta.sucesso)
        throw OperacaoInterrompida();
    // An exchange that succeeded can still carry a body leItens cannot read. It is recorded as a
    // failure of this request before the error goes on, so the operation's log row shows this
    // exchange.
    try {
        itens.itens = leItens(itens.resposta.texto);
    } catch (const Error&) {
        troca.registraFalha(requisicao, itens.resposta);
        throw;
    }
    return itens;
}

// Why the route's order cannot join its manifest; empty when it can.
QString recusa(const ImportacaoRotas::SituacaoPedido& situacao) {
    // The first reason that applies wins: an order of another company that is also cancelled is
    // refused for its company.
    if (!situacao.daEmpresa)
        return QStringLiteral("Pedido não é da empresa corrente");
    if (situacao.romaneio != 0)
        return QStringLiteral("Pedido já está vinculado a um romaneio");
    if (situacao.cancelado())
        return QStringLiteral("Pedido cancelado");
    return {};
}

// Finds the manifest by the platform's route id within the company, with the lowest number first.
// This stored id is what lets a repeated import recognise its own manifest.
std::optional<QVariantMap> manifestoDaRota(TDatabase& database, int empresa, const QString& idRota) {
    return linhaConsulta(
        database,
        QStringLiteral("SELECT SEQUENCIAL_ROMANEIO, ID_RETORNO_ROTEIRIZADOR FROM ZORVA_VEN.ROMANEIO "
                       "WHERE ID_INTEGRACAO_RAVEX = :id_rota AND CODIGO_EMPRESA = :codigo_empresa "
                       "ORDER BY SEQUENCIAL_ROMANEIO"),
        {{QStringLiteral("id_rota"), idRota}, {QStringLiteral("codigo_empresa"), empresa}});
}

} // namespace

void importaRota(TrocaMonitoramento& troca, const RotaRavex& rota, const QVariant& fretePadrao) {
    troca.exibirLog(QStringLiteral("Iniciando Roteirização"), CorLog::Progresso);
    TDatabase& database = troca.database();
    const int empresa = troca.vCodigoEmpresa;
    troca.vIdRota = rota.id;
    // Inconsistencies of this import go to the table only.
    RowCacheModel semLista(database);
    ImportacaoRotas importacao(database, Roteirizador::Ravex, semLista,
                               ImportacaoRotas::DestinoInconsistencias::ListaETabela);
    importacao.defineEmpresa(empresa, fretePadrao);
    std::optional<QVariantMap> anterior = manifestoDaRota(database, empresa, rota.id);
    // The number is settled before the vehicle look-up because codigoVeiculo takes it. A route
    // without a manifest reserves a new one from the sequence, which stays unused if the import
    // stops.
    troca.vSequencialRomaneio = anterior ? anterior->value(QStringLiteral("SEQUENCIAL_ROMANEIO")).toDouble()
                                         : double(ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")));
    // Runs before the transaction opens, so what it records about an unknown plate is not rolled
    // back by the exception below.
    const qint64 veiculo = importacao.codigoVeiculo(rota.placa, qint64(troca.vSequencialRomaneio), empresa);
    if (veiculo == 0) {
        troca.registraFalha({.recurso = QStringLiteral("obterRotas"),
                             .pendente = QStringLiteral("Atualização de Rotas Pendente"),
                             .prefixoFalha = QStringLiteral("Atenção! Veículo não cadastrado")},
                            {.status = 999});
        throw OperacaoInterrompida();
    }
    // The items are fetched before the transaction begins, so neither it nor the route lock is
    // held while waiting for the network.
    const ItensRota itens = obterItensRota(troca, rota);

    // Held in an optional so that it can be committed and replaced by a new one inside the order
    // loop.
    std::optional<Transacao> transacao(std::in_place, database);
    // Two sessions importing the same route take turns, and the second finds the manifest the first made.
    travaNome(database, QStringLiteral("ROTA RAVEX %1 %2").arg(empresa).arg(rota.id));
    // The first look-up was made without the lock, so it is repeated here. For example, two
    // sessions find nothing and reserve 50 and 51; the first creates manifest 50, and the second,
    // once it has the lock, finds it and continues with 50 instead of 51.
    if (!anterior) {
        anterior = manifestoDaRota(database, empresa, rota.id);
        if (anterior)
            troca.vSequencialRomaneio = anterior->value(QStringLiteral("SEQUENCIAL_ROMANEIO")).toDouble();
    }
    const qint64 romaneio = qint64(troca.vSequencialRomaneio);
    const QString nomeRetorno = QStringLiteral("Retorno Integração RAVEX");
    if (anterior) {
        // A manifest without a return record reads as 0 and gets one now, since retomaRomaneio
        // needs its id.
        qint64 idRetorno = anterior->value(QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toLongLong();
        if (idRetorno == 0)
            idRetorno = importacao.gravaRetorno(empresa, nomeRetorno, fretePadrao);
        importacao.retomaRomaneio(idRetorno, romaneio);
        // When segueRota answers false the orders are left untouched, but what has been written up
        // to here is still committed.
        if (!segueRota(troca, importacao, rota, veiculo, itens.itens)) {
            transacao->commit();
            return;
        }
    } else {
        // The return record comes first because the manifest row stores its id, taken from
        // importacao.idRetorno().
        importacao.gravaRetorno(empresa, nomeRetorno, fretePadrao);
        importacao.gravaRomaneio(romaneio, veiculo, rota.placa, rota.km, 0,
                                 {{QStringLiteral("ID_INTEGRACAO_RAVEX"), rota.id},
                                  {QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), importacao.idRetorno()}});
    }

    const QString chave = getCamposJsonString(itens.resposta.texto, QStringLiteral("id"));
    int recusados = 0;
    for (const ItemRota& item : itens.itens) {
        const ImportacaoRotas::SituacaoPedido situacao = importacao.situacaoPedido(item.pedido);
        // Already on this manifest: an earlier import of the route took it.
        if (situacao.daEmpresa && situacao.romaneio == romaneio)
            continue;
        RegistroLog registro{.recurso = QStringLiteral("obterItensRota"),
                             .retorno = itens.resposta.texto,
                             .envio = QStringLiteral("{}"),
                             .chave = chave};
        if (const QString motivo = recusa(situacao); !motivo.isEmpty()) {
            ++recusados;
            // The order's reason replaces what an earlier import of the route recorded for it.
            importacao.limpaInconsistenciaPedido(romaneio, item.pedido);
            importacao.registraInconsistencia(romaneio, item.pedido, rota.placa, motivo);
            troca.exibirLog(QStringLiteral("%1: pedido %2").arg(motivo).arg(item.pedido), CorLog::Falha);
            registro.identificador = QStringLiteral("Atualização de Ítens Rotas Pendente");
            // A status outside 200 to 299 also keeps gravarLogIntegracao from giving this row a
            // pointer.
            registro.status = 999;
        } else {
            importacao.vinculaPedido(item.pedido, rota.placa, item.ordemCarregamento);
            registro.identificador = QStringLiteral("Atualização de Ítens Rotas Concluído");
            registro.status = itens.resposta.status;
        }
        troca.gravarLogIntegracao(registro);
        // Each order is committed with its log row. If the third of five orders fails, the first
        // two stay linked, and the next import skips them as already on this manifest.
        transacao->commit();
        transacao.emplace(database);
    }
    // For a route without orders, or one whose orders were all skipped, this is the commit that
    // stores the return record and the manifest changes.
    transacao->commit();
    if (recusados == 0) {
        troca.exibirLog(QStringLiteral("Roteirização id: %1 concluída...").arg(rota.id), CorLog::Sucesso);
    } else {
        troca.exibirLog(
            QStringLiteral("Roteirização id: %1 concluída com %2 pedido(s) recusado(s), listados nas "
                           "inconsistências do retorno.")
                .arg(rota.id)
                .arg(recusados),
            CorLog::Destaque);
    }
}
