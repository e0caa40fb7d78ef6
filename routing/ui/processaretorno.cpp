#include "telaintegracao.h"

#include "dialogs.h"
#include "regrasleiaute.h"
#include "roteirizador.h"
#include "rowcachemodel.h"
#include "telaimportacaopathfind.h"
#include "telaimportacaoroadnet.h"

#include <QComboBox>
#include <functional>
#include <memory>

namespace {

QString arquivoDeRetorno() {
    return dialogs().openFileName({.filter = QStringLiteral("Arquivos de Texto (*.txt)|*.TXT")});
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
    // The route service (Visilog) and the trip monitoring platform (Ravex) bring their routes by other means.
    const std::optional<Roteirizador> roteirizador = roteirizadorDoLeiaute(layout);
    if (roteirizador != Roteirizador::PathFind && roteirizador != Roteirizador::Roadnet)
        return;
    const QString caminho = arquivoDeRetorno();
    if (caminho.isEmpty())
        return;

    std::unique_ptr<TF_ImportacaoRotas> importador;
    std::function<qint64()> importa;
    if (roteirizador == Roteirizador::PathFind) {
        auto* pathFind = new TF_ImportacaoPathFindRotas(*Q_Parametros, this);
        importador.reset(pathFind);
        const bool monitoramento =
            parametro(QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM")).toInt() == 1 &&
            parametro(QStringLiteral("LAYOUT_INTEGRACAO")).toString() == QLatin1String("P");
        importa = [=] {
            return monitoramento ? pathFind->processaRetorno14_6(caminho, empresa)
                                 : pathFind->processaRetorno(caminho, empresa);
        };
    } else {
        auto* roadnet = new TF_ImportacaoRoadnetRotas(*Q_Parametros, this);
        importador.reset(roadnet);
        importa = [=] { return roadnet->processaRetorno(caminho, empresa); };
    }
    const QVariant tipoPedagio = parametro(QStringLiteral("ID_TIPO_DESPESA_PEDAGIO"));
    importador->idTipoDespesaPedagio = tipoPedagio.isNull() ? QVariant(0) : tipoPedagio;
    const qint64 resultado = importa();
    if (resultado == 0)
        showModal(*importador);
    abreRetornos();
}
