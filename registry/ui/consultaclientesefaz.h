#pragma once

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
// ticked pending order whose category asks for it, records the outcome on the order and in the
// customer's history, unticks the orders of blocked customers and lists the outcome per order.
class TF_ConsultaClienteSefazMultiSelecao final : public TF_Single_Form5 {
    Q_OBJECT
public:
    // pedidos: the pending list it checks; owner: the screen that holds it.
    TF_ConsultaClienteSefazMultiSelecao(PedidosPendentes& pedidos, QWidget* owner);

    // Shows the window, which runs the checks, when a ticked order needs one, and returns when the
    // operator closes it. A failure that ends the check raises a silent Abort, ending the remittance too.
    void gerenciaConsultaClienteSefaz();
    void consultarDadosSefaz();
    void FormShow();

    ConsultaCadastro& sefaz() const;

    // True while the order being handled was found blocked.
    bool bloqueado = false;
    // Orders that could not be consulted in this run.
    int qtdeNaoConsultado = 0;
    // The codes of the blocked customers, separated by carriage returns.
    QString sMsg;

    QLabel* lblConsultandoPedido;
    QProgressBar* barraProgressoConsulta;
    QTableView* cxGridConsultaView;
    TabelaConsulta* memPedidos;

    // Shows the window modally; tests replace it to drive the window without a modal loop.
    std::function<void(TF_ConsultaClienteSefazMultiSelecao&)> showModal;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void consultaPedido(int row);

    PedidosPendentes& m_pedidos;
    TF_SEFAZ* m_sefaz;
    bool m_consultando = false;
    bool m_interrompido = false;
};
