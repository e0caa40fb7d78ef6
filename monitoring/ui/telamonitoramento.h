#pragma once

#include "saidalog.h"
#include "singleform.h"

#include <QFrame>
#include <functional>
#include <memory>

class QGroupBox;
class QPushButton;
class QTextEdit;
class TrocaMonitoramento;

// The trip monitoring form ("Integração Monitoramento de Viagens"): runs one operation with the monitoring
// platform and shows its progress log. The integration screen creates it for one operation:
//
//   auto* form = new TF_IntegracaoMonitoramentoViagens(this);
//   form->vCodigoEmpresa = empresa;
//   form->vSequencialPedido = pedido;          // order hand-over only
//   form->pnlRomaneio->hide();
//   form->pnlOperacoes->hide();
//   form->show();
//   form->btnEnviaPedidosClick();              // or btnProcessaRetornoClick(), or enviaCarga(codigo) per
//   vehicle form->hide(); form->exec();                              // the operator reads the log and closes
//   it delete form;
//
// No operation raises: failures are shown in red in the log and recorded in the console's exchange log.
// While one runs, the form refuses a second one and refuses to close; "Interromper" stops it before its
// next request, and every other click, in this form or any other, waits until it ends.
class TF_IntegracaoMonitoramentoViagens final : public TF_Single_Form5, private SaidaLog {
    Q_OBJECT
public:
    explicit TF_IntegracaoMonitoramentoViagens(QWidget* parent = nullptr);
    ~TF_IntegracaoMonitoramentoViagens() override;

    // The company whose data is read and written.
    int vCodigoEmpresa = 0;
    // The order the hand-over sends; read once, when the hand-over starts.
    double vSequencialPedido = 0;

    QFrame* pnlRomaneio;
    QFrame* pnlOperacoes;
    QGroupBox* grpProgresso;
    QTextEdit* memoRetorno;
    QPushButton* btnEnviaPedidos;
    QPushButton* btnEnviaCarga;
    QPushButton* btnProcessaRetorno;
    // Enabled while an operation runs.
    QPushButton* btnInterromper;

    // Reads the platform settings (the parameters of company 1); runs when the form is first shown.
    void FormShow();
    // "Envia Pedido": hands the order vSequencialPedido over to the platform.
    void btnEnviaPedidosClick();
    // "Envia Carga" for the vehicle of vCodigoEquipamento.
    void btnEnviaCargaClick();
    // "Processa Retorno": imports the platform's planned routes as load manifests.
    void btnProcessaRetornoClick();
    // "Envia Carga" for one vehicle of the initial load, by its equipment code (CODIGO_EQUIPAMENTO); call
    // it once per ticked vehicle.
    void enviaCarga(const QString& codigoEquipamento);

    // The vehicle btnEnviaCargaClick sends.
    QString vCodigoEquipamento;

    // The exchanges and their state, for a caller that needs a setting of its own (a test's clock).
    TrocaMonitoramento& troca() { return *m_troca; }
    // True while an operation runs.
    bool emExecucao() const;

    // Esc and "&Sair" wait for the running operation.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void exibirLog(const QString& texto, CorLog cor) override;
    bool paradaPedida() override;
    void executa(const QString& acao, const std::function<void()>& operacao);

    std::unique_ptr<TrocaMonitoramento> m_troca;
    bool m_mostrada = false;
    bool m_paradaPedida = false;
};
