#include "consultaclientesefaz.h"

#include "datamodule.h"
#include "errors.h"
#include "gridstyle.h"
#include "handlerguard.h"
#include "tabelaconsulta.h"
#include "telasefaz.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TF_ConsultaClienteSefazMultiSelecao::TF_ConsultaClienteSefazMultiSelecao(PedidosPendentes& pedidos,
                                                                         QWidget* owner)
    : TF_Single_Form5(owner), memPedidos(new TabelaConsulta(this)), m_sefaz(new TF_SEFAZ(this)),
      m_consulta(Database1(), m_sefaz->consulta(), pedidos, *memPedidos) {
    setObjectName(QStringLiteral("F_ConsultaClienteSefazMultiSelecao"));
    setWindowTitle(QStringLiteral("Consulta Cliente Sefaz"));
    resize(760, 460);

    lblConsultandoPedido = new QLabel(this);
    lblConsultandoPedido->setObjectName(QStringLiteral("lblConsultandoPedido"));
    body()->addWidget(lblConsultandoPedido);
    barraProgressoConsulta = new QProgressBar(this);
    barraProgressoConsulta->setObjectName(QStringLiteral("barraProgressoConsulta"));
    barraProgressoConsulta->setTextVisible(false);
    body()->addWidget(barraProgressoConsulta);

    memPedidos->setObjectName(QStringLiteral("memPedidos"));
    cxGridConsultaView = new QTableView(this);
    cxGridConsultaView->setObjectName(QStringLiteral("cxGridConsultaView"));
    applyGridStyle(*cxGridConsultaView);
    cxGridConsultaView->setModel(memPedidos);
    cxGridConsultaView->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridConsultaView->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGridConsultaView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridConsultaView->horizontalHeader()->setStretchLastSection(true);
    for (const auto& [coluna, largura] : {std::pair{0, 80}, std::pair{1, 320}, std::pair{2, 220}})
        cxGridConsultaView->setColumnWidth(coluna, largura);
    body()->addWidget(cxGridConsultaView, 1);

    m_consulta.mostraAndamento = [this](int linha, int linhas) {
        barraProgressoConsulta->setMaximum(linhas);
        barraProgressoConsulta->setValue(linha);
    };
    m_consulta.mostraPedido = [this](qint64 pedido) {
        lblConsultandoPedido->setText(QStringLiteral("Consultando o Pedido... ") + QString::number(pedido));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    showModal = [](TF_ConsultaClienteSefazMultiSelecao& janela) { janela.exec(); };
}

ConsultaCadastro& TF_ConsultaClienteSefazMultiSelecao::sefaz() const {
    return m_sefaz->consulta();
}

void TF_ConsultaClienteSefazMultiSelecao::gerenciaConsultaClienteSefaz() {
    if (!m_consulta.precisaConsulta()) {
        m_consulta.bloqueado = false;
        m_consulta.qtdeNaoConsultado = 0;
        return;
    }
    m_concluida = false;
    showModal(*this);
    if (!m_concluida)
        throw Abort();
}

void TF_ConsultaClienteSefazMultiSelecao::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Restoring a minimised window must not check the orders again.
    if (event->spontaneous())
        return;
    // The show event comes before the window reaches the screen: the checks wait for the event loop, so
    // that the operator sees their progress from the first order.
    m_consultando = true;
    QTimer::singleShot(0, this, &TF_ConsultaClienteSefazMultiSelecao::iniciaConsulta);
}

void TF_ConsultaClienteSefazMultiSelecao::iniciaConsulta() {
    if (isVisible()) {
        guarded([this] {
            FormShow();
            m_concluida = true;
        });
    }
    m_consultando = false;
    // A failure the error dialog already reported ends the window, and with it the remittance.
    if (!m_concluida)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    emit consultaTerminada();
}

void TF_ConsultaClienteSefazMultiSelecao::closeEvent(QCloseEvent* event) {
    // The checks run inside the modal loop: closing in the middle would leave orders unchecked.
    if (m_consultando) {
        event->ignore();
        return;
    }
    TF_Single_Form5::closeEvent(event);
}

void TF_ConsultaClienteSefazMultiSelecao::FormShow() {
    memPedidos->limpa();
    barraProgressoConsulta->setValue(0);
    lblConsultandoPedido->clear();
    consultarDadosSefaz();
}

void TF_ConsultaClienteSefazMultiSelecao::consultarDadosSefaz() {
    m_consulta.consultarDadosSefaz();
}
