#pragma once

#include "cargainicial.h"
#include "geracaoremessa.h"
#include "gridprint.h"
#include "retornosparaver.h"
#include "singleform.h"

#include <QDate>
#include <QStyle>
#include <functional>
#include <memory>
#include <optional>

class GridView;
class PedidosPendentes;
class QComboBox;
class QDateEdit;
class QTabWidget;
class QToolButton;
class QWidget;
class RowCacheModel;
class TProgressPanel;
class TF_ConsultaClienteSefazMultiSelecao;
class TF_IntegracaoMonitoramentoViagens;
class TF_RoteirizadosDetalhes;

// "Integração Roteirização": for one company and period, the orders waiting to be sent to the router,
// those the state registry blocked, those already sent, and the router returns already imported.
class TF_IntegracaoPedidosRoteirizacao final : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_IntegracaoPedidosRoteirizacao(QWidget* parent = nullptr);
    ~TF_IntegracaoPedidosRoteirizacao() override;

    void FormCreate() override;
    void FormShow();
    void B_LocalizarClick();
    // Sends the ticked orders of the current list to the router ("Enviar": the current pending order to
    // the trip monitoring platform).
    void B_GerarClick();
    void geraRemessaPendentes();
    void geraRemessaEnviados();
    void enviaPedidoMonitoramento();
    void cmbEmpresaCloseUp();
    // Hands the router's return to the importer of the company's routing layout.
    void B_ProcessarRetornoClick();
    void qryRetornoBeforeOpen();
    // The routed list's buttons.
    void btnDetalhesRotaClick();
    void btnExcluirRotaClick();
    void btnVisualizarArqClick();
    // The view button works only for a return with its file stored.
    void cxGridRotaDBTableView1CustomDrawCell();
    // The route list of the Visilog route service for the screen's period.
    QString buscaRotasVisilog() const;

    // The company chosen on the screen (0 when none).
    int codigoEmpresa() const;
    // LAYOUT_EXPORTACAO_DADOS of the open parameter row (0 when the company has none).
    int layoutExportacao() const;

    QToolButton* B_Localizar;
    QToolButton* B_Gerar;
    QToolButton* B_ProcessarRetorno;
    QTabWidget* pgPrincipal;
    QWidget* tabPedidos;
    QWidget* tbCargaInicial;
    QTabWidget* pgCargaInicial;
    QComboBox* cmbEmpresa;
    QDateEdit* edtDataInicial;
    QDateEdit* edtDataFinal;
    QTabWidget* pgPedidos;
    QWidget* tabPedidoPendente;
    QWidget* tabPedidoInconsistente;
    QWidget* tabPedidoEnviado;
    QWidget* tabRoteirizados;
    TProgressPanel* pnlProgressBar;

    RowCacheModel* Q_Parametros;
    RowCacheModel* Q_Pedidos;
    RowCacheModel* Q_PedidosInconsistentes;
    RowCacheModel* Q_PedidosEnviados;
    RowCacheModel* qryRetorno;
    GridView* cxGridPendentesDBTV;
    GridView* cxGridInconsistentesDBTV;
    GridView* cxGridEnviadosDBTV;
    GridView* cxGridRotaDBTableView1;
    QToolButton* btnDetalhesRota;
    QToolButton* btnExcluirRota;
    QToolButton* btnVisualizarArq;
    TF_RoteirizadosDetalhes* F_RoteirizadosDetalhes = nullptr;

    // Shows a screen of this one modally (an importer's inconsistencies); tests replace it.
    std::function<void(QDialog&)> showModal = [](QDialog& screen) { screen.exec(); };
    // Opens a file with the desktop's "open" action for its type; tests replace it.
    std::function<void(const QString&)> abreNoDesktop;
    // Runs on the registry check window of "Gerar" before it is shown; tests set how it shows.
    std::function<void(TF_ConsultaClienteSefazMultiSelecao&)> preparaConsultaSefaz;

    // The pending list as the registry check walks it.
    PedidosPendentes& pedidosPendentes() const { return *m_pedidosPendentes; }

    // The customer period of the initial load.
    QDate dataInicialClientes;
    QDate dataFinalClientes;

    // The "Carga Inicial" page: product families and groups, vehicles and customers sent once to the router.
    void btnCargaProdutosClick();
    void btnCargaVeiculosClick();
    void SpeedButton2Click();
    // Loads the customer list of the company for the customer period.
    void carregaClientesCargaInicial();
    // Marks (modo 1), unmarks (0) or inverts (2) the rows the grid shows, the progress panel following.
    void marcaRegistrosCargaInicial(GridView* grid, int modo);
    QWidget* tbProdutos;
    QWidget* tbVeiculos;
    QWidget* tbClientes;
    RowCacheModel* qryProdutos;
    RowCacheModel* qryVeiculos;
    RowCacheModel* Q_CargaIinicialCliente;
    GridView* cxGridProdutosDBTV;
    GridView* cxGridVeiculosDBTV;
    GridView* cxGridClientesDBTV;
    QToolButton* btnCargaProdutos;
    QToolButton* btnCargaVeiculos;
    QToolButton* SpeedButton2;
    QDateEdit* edtDataInicialClientes;
    QDateEdit* edtDataFinalClientes;

    // Runs one of the screen's operations. They run one at a time: while one runs (its progress repaints
    // the screen), a second press is refused, the buttons are disabled and the screen does not close.
    void operacao(const std::function<void()>& handler);
    bool emOperacao() const { return m_emOperacao; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFilterPanel(QWidget* page);
    void buildOrderPages();
    void buildInitialLoadPage();
    QWidget* addOrderPage(const QString& name, const QString& caption, GridView* grid,
                          QList<QToolButton*> buttons);
    QToolButton* addPageButton(const QString& name, const QString& caption, const QString& hint);
    QToolButton* addPageButton(const QString& name, QStyle::StandardPixmap icon, const QString& hint);
    QList<QToolButton*> selectionButtons(GridView* grid, const QString& suffix, const QString& exportName);
    void openParameters();
    void adaptToParameters();
    void adaptCaptionToLayout();
    void openList(RowCacheModel* list);
    void exportGrid(GridView* grid);
    void printInconsistentes();
    // The heading of the printed inconsistent list: the screen and the list, the company, the period.
    CabecalhoImpressao cabecalhoInconsistentes() const;
    // Opens (or reads again) the routed list of the company and period.
    void abreRetornos();
    // A column of the open parameter row; null when the company has none.
    QVariant parametro(const QString& coluna) const;
    // The remittance as this screen runs it: its company, layout, folder, dialogs and progress panel.
    AmbienteRemessa ambienteRemessa() const;
    // The trip monitoring form for the chosen company, on screen, its manifest and operations panels
    // hidden; then its log shown modally for the operator to read.
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> abreMonitoramento();
    void mostraLogMonitoramento(TF_IntegracaoMonitoramentoViagens& monitoramento);

    QList<QToolButton*> botoesMarcacao(GridView* grid, const QString& sufixo);
    // Shows the page's tabs that the company's layout uses.
    void mostraAbasCargaInicial();
    void adaptaCargaInicialRavex();
    // Opens the list of the current tab of the page when it is closed.
    void abreListaCargaInicial();
    AmbienteCargaInicial ambienteCargaInicial();
    // The period the customer list was last loaded with; none until it is.
    std::optional<PeriodoClientes> m_periodoClientes;

    // Completes or removes what runs that died left in the company's export folder.
    void acertaPastaExportacao();

    bool m_shown = false;
    bool m_emOperacao = false;
    std::unique_ptr<PedidosPendentes> m_pedidosPendentes;
    // The stored files the routed list wrote for the viewer; they go when the screen closes.
    RetornosParaVer m_retornosVistos;
};

// The screen the host opened last; other screens reach it through this reference.
extern TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao;
