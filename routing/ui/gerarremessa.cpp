// "Gerar": the ticked orders of the pending or sent list go to the company's router.
#include "telaintegracao.h"

#include "consultaclientesefaz.h"
#include "datamodule.h"
#include "dialogs.h"
#include "geracaoremessa.h"
#include "gridview.h"
#include "progresspanel.h"
#include "rowcachemodel.h"
#include "telamonitoramento.h"

#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>

namespace {

PedidosDaTela pedidosDaTela(const GridView& grade) {
    PedidosDaTela pedidos{*grade.rows(), {}};
    for (const RowValues& linha : grade.visibleRows())
        pedidos.linhasVisiveis.append(linha.row());
    return pedidos;
}

} // namespace

void TF_IntegracaoPedidosRoteirizacao::B_GerarClick() {
    pnlProgressBar->show();
    pnlProgressBar->setPosition(0);
    pnlProgressBar->setLabel(QString());
    pnlProgressBar->refresh();
    const auto escondeProgresso = qScopeGuard([this] { pnlProgressBar->hide(); });
    // Only the page the operator sees: the orders' pages keep their current page under "Carga Inicial".
    if (pgPrincipal->currentWidget() != tabPedidos)
        return;
    if (B_Gerar->text() == QLatin1String("Enviar")) {
        enviaPedidoMonitoramento();
        return;
    }
    QWidget* pagina = pgPedidos->currentWidget();
    if (pagina == tabPedidoPendente) {
        {
            // Blocked customers' orders are unticked before anything is written.
            TF_ConsultaClienteSefazMultiSelecao consulta(pedidosPendentes(), this);
            if (preparaConsultaSefaz)
                preparaConsultaSefaz(consulta);
            consulta.gerenciaConsultaClienteSefaz();
        }
        geraRemessaPendentes();
        B_LocalizarClick();
    } else if (pagina == tabPedidoEnviado) {
        geraRemessaEnviados();
    }
}

AmbienteRemessa TF_IntegracaoPedidosRoteirizacao::ambienteRemessa() const {
    return {.database = Database1(),
            .dialogos = dialogs(),
            .progresso = *pnlProgressBar,
            .codigoEmpresa = codigoEmpresa(),
            .layout = layoutExportacao(),
            .diretorio = parametro(QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString()};
}

void TF_IntegracaoPedidosRoteirizacao::geraRemessaPendentes() {
    geraRemessa(ambienteRemessa(), PaginaRemessa::Pendentes, pedidosDaTela(*cxGridPendentesDBTV));
}

void TF_IntegracaoPedidosRoteirizacao::geraRemessaEnviados() {
    // The sent list is read again once, after the whole remittance is recorded.
    if (geraRemessa(ambienteRemessa(), PaginaRemessa::Enviados, pedidosDaTela(*cxGridEnviadosDBTV)))
        B_LocalizarClick();
}

// The current order of the pending list, whichever page shows, goes to the trip monitoring platform; the
// operator reads the exchange's log before the lists are read again.
void TF_IntegracaoPedidosRoteirizacao::enviaPedidoMonitoramento() {
    const int linha = Q_Pedidos->isOpen() ? Q_Pedidos->currentRow() : -1;
    if (linha < 0)
        return;
    const auto monitoramento = abreMonitoramento();
    monitoramento->vSequencialPedido =
        Q_Pedidos->value(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toDouble();
    monitoramento->btnEnviaPedidosClick();
    mostraLogMonitoramento(*monitoramento);
    B_LocalizarClick();
}
