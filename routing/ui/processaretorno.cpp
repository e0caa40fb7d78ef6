/*
 * Imports the routes a routing program gives back for the chosen company. The layout picks the
 * router: one goes through the monitoring form and ends there, the others each get an importer
 * form and a deferred call that runs it. Source checks come first, so a cancelled file choice or
 * an empty answer from the web service stops before anything is imported. The toll expense type
 * must be set on the importer before the call runs, and the list of returns is read again at the
 * end.
 */
#include "telaintegracao.h"

#include "dialogs.h"
#include "importacaovisilog.h"
#include "progresspanel.h"
#include "regrasleiaute.h"
#include "roteirizador.h"
#include "rowcachemodel.h"
#include "servicorotasvisilog.h"
#include "telaimportacaopathfind.h"
#include "telaimportacaoroadnet.h"
#include "telaimportacaovisilog.h"
#include "telamonitoramento.h"

#include <QComboBox>
#include <QDateEdit>
#include <functional>
#include <memory>

namespace {

// An empty path tells the caller that no file was chosen.
QString arquivoDeRetorno() {
    Dialogs::FileRequest pedido;
    pedido.filter = QStringLiteral("Arquivos de Texto (*.txt)|*.TXT");
    return dialogs().openFileName(pedido);
}

} // namespace

void TF_IntegracaoPedidosRoteirizacao::B_ProcessarRetornoClick() {
    if (!confirm(QStringLiteral("Deseja Confirmar o Processo de Retorno?")))
        return;
    const int layout = layoutExportacao();
    if (!layout::showsReturns(layout))
        return;
    const int empresa = codigoEmpresa();
    if (empresa == 0) {
        showInformation(QStringLiteral("Atenção! Selecione a empresa que deseja fazer a importação."));
        if (cmbEmpresa->isEnabled() && cmbEmpresa->isVisible())
            cmbEmpresa->setFocus();
        return;
    }
    const std::optional<Roteirizador> roteirizador = roteirizadorDoLeiaute(layout);
    // The trip monitoring platform brings its routes through the monitoring form, which the operator reads
    // and closes; the lists are then searched again, the orders now showing their manifests.
    if (roteirizador == Roteirizador::Ravex) {
        const auto monitoramento = abreMonitoramento();
        monitoramento->btnProcessaRetornoClick();
        mostraLogMonitoramento(*monitoramento);
        B_LocalizarClick();
        return;
    }

    // Owns the importer until the handler ends, while the call below keeps only a plain pointer to
    // it; the call must therefore run before this pointer is released.
    std::unique_ptr<TF_ImportacaoRotas> importador;
    std::function<qint64()> importa;
    if (roteirizador == Roteirizador::Visilog) {
        auto* visilog = new TF_ImportacaoVisilogRotas(*Q_Parametros, *pnlProgressBar, this);
        importador.reset(visilog);
        const QString rotas = buscaRotasVisilog();
        // The service answers with text, and a bare empty array means there are no routes in the
        // period.
        if (rotas.trimmed() == QLatin1String("[]")) {
            showWarning(semRotasVisilog);
            return;
        }
        importa = [=] { return visilog->processaRetorno(rotas, empresa); };
    } else if (const QString caminho = arquivoDeRetorno(); caminho.isEmpty()) {
        return;
    } else if (roteirizador == Roteirizador::PathFind) {
        auto* pathFind = new TF_ImportacaoPathFindRotas(*Q_Parametros, *pnlProgressBar, this);
        importador.reset(pathFind);
        // Both parameters must agree, the flag being 1 and the layout "P"; otherwise the plain
        // PathFind reading is used.
        const bool monitoramento =
            parametro(QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM")).toInt() == 1 &&
            parametro(QStringLiteral("LAYOUT_INTEGRACAO")).toString() == QLatin1String("P");
        importa = [=] {
            return monitoramento ? pathFind->processaRetorno14_6(caminho, empresa)
                                 : pathFind->processaRetorno(caminho, empresa);
        };
    } else {
        // Reached by every remaining layout that shows returns, even one for which no router is
        // found.
        auto* roadnet = new TF_ImportacaoRoadnetRotas(*Q_Parametros, *pnlProgressBar, this);
        importador.reset(roadnet);
        importa = [=] { return roadnet->processaRetorno(caminho, empresa); };
    }
    const QVariant tipoPedagio = parametro(QStringLiteral("ID_TIPO_DESPESA_PEDAGIO"));
    importador->idTipoDespesaPedagio = tipoPedagio.isNull() ? QVariant(0) : tipoPedagio;
    const qint64 resultado = importa();
    // Only a zero result puts the importer's form on screen; the returns are listed again either
    // way.
    if (resultado == 0)
        showModal(*importador);
    abreRetornos();
}

QString TF_IntegracaoPedidosRoteirizacao::buscaRotasVisilog() const {
    return ::buscaRotasVisilog({.usuario = parametro(QStringLiteral("USUARIO_WS_VISILOG")).toString(),
                                .senha = parametro(QStringLiteral("SENHA_WS_VISILOG")).toString()},
                               edtDataInicial->text(), edtDataFinal->text(), *pnlProgressBar);
}
