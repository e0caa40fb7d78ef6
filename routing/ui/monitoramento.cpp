// The trip monitoring form as the integration screen runs it: for the chosen company, its manifest and
// operations panels hidden, on screen while it works; its log read afterwards in a modal showing.
#include "telaintegracao.h"

#include "telamonitoramento.h"

std::unique_ptr<TF_IntegracaoMonitoramentoViagens> TF_IntegracaoPedidosRoteirizacao::abreMonitoramento() {
    auto monitoramento = std::make_unique<TF_IntegracaoMonitoramentoViagens>(this);
    monitoramento->vCodigoEmpresa = codigoEmpresa();
    monitoramento->pnlRomaneio->hide();
    monitoramento->pnlOperacoes->hide();
    monitoramento->show();
    return monitoramento;
}

void TF_IntegracaoPedidosRoteirizacao::mostraLogMonitoramento(
    TF_IntegracaoMonitoramentoViagens& monitoramento) {
    monitoramento.hide();
    showModal(monitoramento);
}
