#pragma once

#include "consultaclientespedidos.h"
#include "singleform.h"

#include <functional>

class ConsultaCadastro;
class PedidosPendentes;
class QLabel;
class QProgressBar;
class QTableView;
class TabelaConsulta;
class TF_SEFAZ;

// "Consulta Cliente Sefaz": before the remittance, checks at the state registry the customer of every
// ticked pending order whose category asks for it, with the check's progress and its outcome per order on
// screen.
class TF_ConsultaClienteSefazMultiSelecao final : public TF_Single_Form5 {
    Q_OBJECT
public:
    // pedidos: the pending list it checks; owner: the screen that holds it.
    TF_ConsultaClienteSefazMultiSelecao(PedidosPendentes& pedidos, QWidget* owner);

    // Shows the window, which runs the checks once it is on screen, when a ticked order needs one, and
    // returns when the operator closes it. A failure that ends the check, or a window gone before the check
    // ended, raises a silent Abort, ending the remittance too.
    void gerenciaConsultaClienteSefaz();
    void consultarDadosSefaz();
    void FormShow();

    ConsultaCadastro& sefaz() const;
    // The check itself, with what it found: bloqueado, qtdeNaoConsultado and sMsg.
    ConsultaClientesPedidos& consulta() { return m_consulta; }

    QLabel* lblConsultandoPedido;
    QProgressBar* barraProgressoConsulta;
    QTableView* cxGridConsultaView;
    TabelaConsulta* memPedidos;

    // Shows the window modally; tests replace it to watch the window being shown.
    std::function<void(TF_ConsultaClienteSefazMultiSelecao&)> showModal;

signals:
    // The checks of a showing ended, complete or cut short by a failure.
    void consultaTerminada();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void iniciaConsulta();

    TF_SEFAZ* m_sefaz;
    ConsultaClientesPedidos m_consulta;
    bool m_consultando = false;
    bool m_concluida = false;
};
