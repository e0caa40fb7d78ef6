#include "consultaclientesefaz.h"

#include "datamodule.h"
#include "desfechoconsulta.h"
#include "errors.h"
#include "gridstyle.h"
#include "handlerguard.h"
#include "pedidospendentes.h"
#include "registrosconsulta.h"
#include "tabelaconsulta.h"
#include "telasefaz.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

bool precisaConsulta(const PedidosPendentes& pedidos, int row) {
    return pedidos.valor(row, QStringLiteral("CONSULTA_SEFAZ")).toInt() > 0 && pedidos.marcado(row);
}

} // namespace

TF_ConsultaClienteSefazMultiSelecao::TF_ConsultaClienteSefazMultiSelecao(PedidosPendentes& pedidos,
                                                                         QWidget* owner)
    : TF_Single_Form5(owner), m_pedidos(pedidos), m_sefaz(new TF_SEFAZ(this)) {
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

    memPedidos = new TabelaConsulta(this);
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

    showModal = [](TF_ConsultaClienteSefazMultiSelecao& janela) { janela.exec(); };
}

ConsultaCadastro& TF_ConsultaClienteSefazMultiSelecao::sefaz() const {
    return m_sefaz->consulta();
}

void TF_ConsultaClienteSefazMultiSelecao::gerenciaConsultaClienteSefaz() {
    bool precisa = false;
    for (int row = 0; row < m_pedidos.linhas() && !precisa; ++row)
        precisa = precisaConsulta(m_pedidos, row);
    if (!precisa) {
        bloqueado = false;
        qtdeNaoConsultado = 0;
        return;
    }
    m_interrompido = false;
    showModal(*this);
    if (m_interrompido)
        throw Abort();
}

void TF_ConsultaClienteSefazMultiSelecao::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Restoring a minimised window must not check the orders again.
    if (event->spontaneous())
        return;
    m_consultando = true;
    m_interrompido = true;
    guarded([this] {
        FormShow();
        m_interrompido = false;
    });
    m_consultando = false;
    // A failure the error dialog already reported ends the window, and with it the remittance.
    if (m_interrompido)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TF_ConsultaClienteSefazMultiSelecao::closeEvent(QCloseEvent* event) {
    // The checks run inside the show: closing in the middle would leave the modal loop without a window.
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
    if (m_pedidos.linhas() == 0)
        return;
    m_pedidos.iniciaPercurso();
    const auto termina = qScopeGuard([this] { m_pedidos.terminaPercurso(); });
    qtdeNaoConsultado = 0;
    sMsg.clear();
    barraProgressoConsulta->setMaximum(m_pedidos.linhas());
    for (int row = 0; row < m_pedidos.linhas(); ++row) {
        bloqueado = false;
        barraProgressoConsulta->setValue(row + 1);
        if (precisaConsulta(m_pedidos, row))
            consultaPedido(row);
    }
}

void TF_ConsultaClienteSefazMultiSelecao::consultaPedido(int row) {
    const auto pedido = [&](const QString& coluna) { return m_pedidos.valor(row, coluna); };
    const qint64 numero = pedido(QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
    const qint64 codigoCliente = pedido(QStringLiteral("CODIGO_CLIENTE")).toLongLong();
    const QString cliente = textoCliente(codigoCliente, pedido(QStringLiteral("REPRESENTANTE")).toString());
    lblConsultandoPedido->setText(QStringLiteral("Consultando o Pedido... ") + QString::number(numero));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    TDatabase& database = Database1();
    if (pedido(QStringLiteral("TIPO_PESSOA")).toString() != QStringLiteral("J")) {
        const DesfechoConsulta desfecho = desfechoSemConsulta();
        atualizaSituacaoSintegra(database, numero, desfecho.situacaoSintegra);
        memPedidos->adiciona(numero, cliente, desfecho);
        return;
    }
    try {
        const QString cgc = pedido(QStringLiteral("CGC")).toString();
        const int resultado = sefaz().ConsultaCNPJ(cgc, pedido(QStringLiteral("UF")).toString(),
                                                   pedido(QStringLiteral("CODIGO_EMPRESA")).toInt());
        const DesfechoConsulta desfecho = desfechoConsulta(resultado);
        gravaOcorrenciaCliente(database, codigoCliente, desfecho.historico, cgc, sefaz().XMLCadastro.XML);
        if (desfecho.bloqueia)
            gravaHistoricoBloqueio(database, codigoCliente);
        atualizaSituacaoSintegra(database, numero, desfecho.situacaoSintegra);
        memPedidos->adiciona(numero, cliente, desfecho);
        if (desfecho.bloqueia) {
            bloqueado = true;
            sMsg += (sMsg.isEmpty() ? QString() : QStringLiteral("\r")) + QString::number(codigoCliente);
        }
        if (desfecho.naoConsultado)
            ++qtdeNaoConsultado;
        if (bloqueado)
            m_pedidos.desmarca(row);
    } catch (const std::exception&) {
        // The rows already written for this order stay; the next order is handled.
        memPedidos->adiciona(numero, cliente, desfechoErro());
    }
}
