#include "integracaoscreen.h"

#include "dialogs.h"
#include "importacaopathfind.h"
#include "importacaoroadnet.h"
#include "layoutrules.h"
#include "rowcachemodel.h"

#include <QComboBox>
#include <functional>
#include <memory>

namespace {

// The routing layouts whose return the operator picks as a text file.
constexpr int layoutPathFind = 3;
constexpr int layoutRoadnet = 5;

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
    // The route service (2) and the trip monitoring platform (4) bring their routes by other means.
    if (layout != layoutPathFind && layout != layoutRoadnet)
        return;
    const QString caminho = arquivoDeRetorno();
    if (caminho.isEmpty())
        return;

    std::unique_ptr<TF_ImportacaoRotas> importador;
    std::function<qint64()> importa;
    if (layout == layoutPathFind) {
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
