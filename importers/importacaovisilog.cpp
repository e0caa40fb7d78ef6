#include "importacaovisilog.h"

#include "dialogs.h"
#include "errors.h"
#include "painelprogresso.h"
#include "progress.h"
#include "rotasvisilog.h"
#include "rowcachemodel.h"
#include "sessionservices.h"
#include "transacao.h"

namespace {

// One route: a route without plate is one inconsistency and brings no order; any other gets its manifest
// (taken back when none of its orders passes). Returns how many of its orders were linked.
int importaRota(ImportacaoRotas& importacao, const RotaVisilog& rota) {
    if (rota.placa.isEmpty()) {
        if (!rota.codigoRota)
            throw Error(QStringLiteral("Rota sem placa e sem ROT_CODROTA."));
        const qint64 romaneio = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO"));
        importacao.registraInconsistencia(
            romaneio, 0, QString(), QStringLiteral("Placa não Cadastrada para a Rota: ") + *rota.codigoRota);
        importacao.contaFalha();
        return 0;
    }
    importacao.iniciaRomaneio(rota.placa, 0, 0);
    // "Veículo não cadastrado." is on the list: the operator must see it, not a success.
    if (importacao.veiculoAtual() == 0)
        importacao.contaFalha();
    QList<qint64> pedidos;
    for (const PedidoRotaVisilog& pedido : rota.pedidos)
        pedidos << pedido.pedido;
    importacao.antecipaPedidos(pedidos);
    int vinculados = 0;
    for (const PedidoRotaVisilog& pedido : rota.pedidos) {
        if (!importacao.pedidoAceito(rota.placa, pedido.pedido))
            continue;
        if (!pedido.codigoRota)
            throw Error(QStringLiteral("O pedido %1 da rota não tem PED_ROTA.").arg(pedido.pedido));
        importacao.vinculaPedido(pedido.pedido, rota.placa, pedido.ordemCarregamento,
                                 {{QStringLiteral("ORDEM_CARREGAMENTO"), pedido.ordemCarregamento}},
                                 {{QStringLiteral("CODIGO_ROTA_VISILOG"), *pedido.codigoRota}});
        ++vinculados;
    }
    if (vinculados == 0)
        importacao.excluiRomaneioAtual();
    return vinculados;
}

// Every route in the list's order, the progress bar counting the routes done. Returns how many orders were
// linked.
int importaRotas(ImportacaoRotas& importacao, const QList<RotaVisilog>& rotas, Progress& progresso) {
    const PainelProgresso painel(progresso, QStringLiteral("Importando as rotas..."));
    progresso.setMaximum(int(rotas.size()));
    int vinculados = 0;
    int feitas = 0;
    for (const RotaVisilog& rota : rotas) {
        vinculados += importaRota(importacao, rota);
        progresso.setPosition(++feitas);
        progresso.refresh();
    }
    return vinculados;
}

} // namespace

qint64 ImportacaoVisilog::processaRetorno(const QString& texto, int codigoEmpresa) {
    const auto mensagem = [&](const QString& text, Dialogs::Icon icone) {
        dialogos().message(text, icone, Dialogs::Buttons::Ok);
    };
    LimpaClausulaIn(ChaveClausulaIn::InconsistenciasImportacao);
    try {
        const QList<RotaVisilog> rotas = leRotasVisilog(texto);
        Transacao transacao(database());
        ImportacaoRotas importacao(database(), Roteirizador::Visilog, qryInconsistencias(), destino());
        importacao.gravaRetorno(codigoEmpresa, QStringLiteral("WSVisilog.txt"), fretePadrao());
        const int vinculados = importaRotas(importacao, rotas, progresso());
        // Nothing linked and nothing to tell: an empty return would only clutter the routed list.
        if (vinculados == 0 && importacao.falhas() == 0) {
            transacao.rollback();
            mensagem(semRotasVisilog, Dialogs::Icon::Warning);
            return -1;
        }
        transacao.commit();
        if (importacao.falhas() < 1) {
            mensagem(mensagensImportacao::sucesso, Dialogs::Icon::Information);
            return importacao.idRetorno();
        }
        mensagem(mensagensImportacao::inconsistencias, Dialogs::Icon::Error);
        qryInconsistencias().open();
        return 0;
    } catch (const std::exception& falha) {
        mensagem(mensagensImportacao::falha + errorText(falha), Dialogs::Icon::Error);
        return -1;
    }
}
