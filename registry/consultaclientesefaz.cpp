#include "consultaclientesefaz.h"

#include "datamodule.h"
#include "desfechoconsulta.h"
#include "errors.h"
#include "gridstyle.h"
#include "gridview.h"
#include "handlerguard.h"
#include "integracaoscreen.h"
#include "registrosconsulta.h"
#include "rowcachemodel.h"
#include "sefaz.h"
#include "tabelaconsulta.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

bool precisaConsulta(const RowCacheModel& pedidos, int row) {
    return pedidos.value(row, QStringLiteral("CONSULTA_SEFAZ")).toInt() > 0 && pedidos.isMarked(row);
}

// The pending grid does not repaint while the check walks its rows; resumed on every path.
class AtualizacaoSuspensa final {
public:
    explicit AtualizacaoSuspensa(QWidget& grid) : m_grid(grid), m_estava(grid.updatesEnabled()) {
        m_grid.setUpdatesEnabled(false);
    }
    ~AtualizacaoSuspensa() { m_grid.setUpdatesEnabled(m_estava); }
    AtualizacaoSuspensa(const AtualizacaoSuspensa&) = delete;
    AtualizacaoSuspensa& operator=(const AtualizacaoSuspensa&) = delete;

private:
    QWidget& m_grid;
    bool m_estava;
};

} // namespace

TF_ConsultaClienteSefazMultiSelecao::TF_ConsultaClienteSefazMultiSelecao(
    TF_IntegracaoPedidosRoteirizacao& tela)
    : TF_Single_Form5(&tela), m_tela(tela), m_sefaz(new TF_SEFAZ(this)) {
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

void TF_ConsultaClienteSefazMultiSelecao::gerenciaConsultaClienteSefaz() {
    const RowCacheModel& pedidos = *m_tela.Q_Pedidos;
    bool precisa = false;
    for (int row = 0; row < pedidos.rowCount() && !precisa; ++row)
        precisa = precisaConsulta(pedidos, row);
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
    RowCacheModel& pedidos = *m_tela.Q_Pedidos;
    if (pedidos.rowCount() == 0)
        return;
    AtualizacaoSuspensa suspensa(*m_tela.cxGridPendentesDBTV);
    qtdeNaoConsultado = 0;
    sMsg.clear();
    barraProgressoConsulta->setMaximum(pedidos.rowCount());
    for (int row = 0; row < pedidos.rowCount(); ++row) {
        bloqueado = false;
        barraProgressoConsulta->setValue(row + 1);
        if (precisaConsulta(pedidos, row))
            consultaPedido(pedidos, row);
    }
    pedidos.setCurrentRow(pedidos.rowCount() - 1);
}

void TF_ConsultaClienteSefazMultiSelecao::consultaPedido(RowCacheModel& pedidos, int row) {
    const RowValues pedido = pedidos.rowValues(row);
    const qint64 numero = pedido.value(QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong();
    const qint64 codigoCliente = pedido.value(QStringLiteral("CODIGO_CLIENTE")).toLongLong();
    const QString cliente =
        textoCliente(codigoCliente, pedido.value(QStringLiteral("REPRESENTANTE")).toString());
    lblConsultandoPedido->setText(QStringLiteral("Consultando o Pedido... ") + QString::number(numero));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    TDatabase& database = Database1();
    if (pedido.value(QStringLiteral("TIPO_PESSOA")).toString() != QStringLiteral("J")) {
        const DesfechoConsulta desfecho = desfechoSemConsulta();
        atualizaSituacaoSintegra(database, numero, desfecho.situacaoSintegra);
        memPedidos->adiciona(numero, cliente, desfecho);
        return;
    }
    try {
        const QString cgc = pedido.value(QStringLiteral("CGC")).toString();
        const int resultado = m_sefaz->ConsultaCNPJ(cgc, pedido.value(QStringLiteral("UF")).toString(),
                                                    pedido.value(QStringLiteral("CODIGO_EMPRESA")).toInt());
        const DesfechoConsulta desfecho = desfechoConsulta(resultado);
        gravaOcorrenciaCliente(database, codigoCliente, desfecho.historico, cgc, m_sefaz->XMLCadastro.XML);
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
            pedidos.changeMarks({row}, RowCacheModel::MarkChange::Unmark);
    } catch (const std::exception&) {
        // The rows already written for this order stay; the next order is handled.
        memPedidos->adiciona(numero, cliente, desfechoErro());
    }
}
