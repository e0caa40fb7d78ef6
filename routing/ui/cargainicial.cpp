// The "Carga Inicial" page of the integration screen: products, vehicles and customers sent once to the
// router.
#include "telaintegracao.h"

#include "cargainicial.h"
#include "datamodule.h"
#include "gridview.h"
#include "handlerguard.h"
#include "progresspanel.h"
#include "rowcachemodel.h"
#include "telamonitoramento.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

const QString gerarCarga = QStringLiteral("Gerar Carga");

GridColumn marca() {
    return {.field = RowCacheModel::selectionColumnName(), .editable = true, .width = 24};
}

// "ID Ravex" shows only where the vehicles go to the trip monitoring.
QList<GridColumn> colunasVeiculos(bool idRavex) {
    return {
        marca(),
        {.field = QStringLiteral("CODIGO"), .caption = QStringLiteral("Código"), .width = 80},
        {.field = QStringLiteral("ID_INTEGRACAO_RAVEX"),
         .caption = QStringLiteral("ID Ravex"),
         .visible = idRavex,
         .width = 120},
        {.field = QStringLiteral("DENOMINACAO"), .caption = QStringLiteral("Descrição"), .width = 200},
        {.field = QStringLiteral("NUMERO_PLACA"), .caption = QStringLiteral("Placa"), .width = 100},
        {.field = QStringLiteral("UF_PLACA"), .caption = QStringLiteral("UF"), .width = 40},
        {.field = QStringLiteral("MODELO"), .caption = QStringLiteral("Modelo"), .width = 160},
        {.field = QStringLiteral("PROPRIETARIO"), .caption = QStringLiteral("Proprietário"), .width = 200}};
}

GridView* grade(const QString& nome, RowCacheModel* linhas, const QList<GridColumn>& colunas) {
    auto* view = new GridView;
    view->setObjectName(nome);
    view->setRows(linhas);
    view->setColumns(colunas);
    return view;
}

// A tab of the page: its buttons in a row at the top, "Gerar Carga" first, then the grid.
QWidget* aba(QTabWidget* abas, const QString& nome, const QString& titulo, QHBoxLayout* topo,
             GridView* grid) {
    auto* pagina = new QWidget;
    pagina->setObjectName(nome);
    auto* layout = new QVBoxLayout(pagina);
    topo->addStretch();
    layout->addLayout(topo);
    layout->addWidget(grid, 1);
    abas->addTab(pagina, titulo);
    return pagina;
}

// "Gerar Carga" and, for the lists with marks, their selection buttons.
QHBoxLayout* topoCom(QToolButton* gerar, const QList<QToolButton*>& marcacao = {}) {
    auto* topo = new QHBoxLayout;
    topo->addWidget(gerar);
    topo->addSpacing(16);
    for (QToolButton* botao : marcacao)
        topo->addWidget(botao);
    return topo;
}

} // namespace

void TF_IntegracaoPedidosRoteirizacao::buildInitialLoadPage() {
    TDatabase& database = Database1();
    qryProdutos = new RowCacheModel(database, this);
    qryProdutos->setSql(sqlProdutosCargaInicial());
    qryVeiculos = new RowCacheModel(database, this);
    qryVeiculos->setSql(sqlVeiculosCargaInicial());
    Q_CargaIinicialCliente = new RowCacheModel(database, this);
    Q_CargaIinicialCliente->setSql(sqlClientesCargaInicial(database.dialect()));

    auto* layout = new QVBoxLayout(tbCargaInicial);
    pgCargaInicial = new QTabWidget(tbCargaInicial);
    pgCargaInicial->setObjectName(QStringLiteral("pgCargaInicial"));
    layout->addWidget(pgCargaInicial);

    cxGridProdutosDBTV =
        grade(QStringLiteral("cxGridProdutosDBTV"), qryProdutos,
              {marca(),
               {.field = QStringLiteral("FAMILIA"), .caption = QStringLiteral("Família"), .width = 260},
               {.field = QStringLiteral("GRUPO"), .caption = QStringLiteral("Grupo"), .width = 260}});
    btnCargaProdutos = addPageButton(QStringLiteral("btnCargaProdutos"), gerarCarga, gerarCarga);
    tbProdutos =
        aba(pgCargaInicial, QStringLiteral("tbProdutos"), QStringLiteral("Produtos"),
            topoCom(btnCargaProdutos, botoesMarcacao(cxGridProdutosDBTV, QStringLiteral("Produtos"))),
            cxGridProdutosDBTV);

    cxGridVeiculosDBTV = grade(QStringLiteral("cxGridVeiculosDBTV"), qryVeiculos, colunasVeiculos(false));
    btnCargaVeiculos = addPageButton(QStringLiteral("btnCargaVeiculos"), gerarCarga, gerarCarga);
    tbVeiculos =
        aba(pgCargaInicial, QStringLiteral("tbVeiculos"), QStringLiteral("Veículos"),
            topoCom(btnCargaVeiculos, botoesMarcacao(cxGridVeiculosDBTV, QStringLiteral("Veiculos"))),
            cxGridVeiculosDBTV);

    cxGridClientesDBTV = grade(
        QStringLiteral("cxGridClientesDBTV"), Q_CargaIinicialCliente,
        {{.field = QStringLiteral("CODIGO_CLIENTE"), .caption = QStringLiteral("Código"), .width = 80},
         {.field = QStringLiteral("RAZAO_SOCIAL"), .caption = QStringLiteral("Razão Social"), .width = 240},
         {.field = QStringLiteral("ENDERECO"), .caption = QStringLiteral("Endereço"), .width = 320},
         {.field = QStringLiteral("CEP"), .caption = QStringLiteral("CEP"), .width = 90},
         {.field = QStringLiteral("MUNICIPIO"), .caption = QStringLiteral("Cidade"), .width = 200},
         {.field = QStringLiteral("ESTADO"), .caption = QStringLiteral("UF"), .width = 40}});
    SpeedButton2 = addPageButton(QStringLiteral("SpeedButton2"), gerarCarga, gerarCarga);
    QHBoxLayout* periodo = topoCom(SpeedButton2);
    periodo->addWidget(new QLabel(QStringLiteral("Clientes com Fatramento entre")));
    edtDataInicialClientes = new QDateEdit;
    periodo->addWidget(edtDataInicialClientes);
    periodo->addWidget(new QLabel(QStringLiteral("e")));
    edtDataFinalClientes = new QDateEdit;
    periodo->addWidget(edtDataFinalClientes);
    for (const auto& [edit, nome, dataDoPeriodo] :
         {std::tuple{edtDataInicialClientes, "edtDataInicialClientes", &dataInicialClientes},
          std::tuple{edtDataFinalClientes, "edtDataFinalClientes", &dataFinalClientes}}) {
        edit->setObjectName(QString::fromLatin1(nome));
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setCalendarPopup(true);
        // The screen's customer period is the one the operator sees.
        connect(edit, &QDateEdit::dateChanged, this, [dataDoPeriodo](QDate novo) { *dataDoPeriodo = novo; });
    }
    tbClientes = aba(pgCargaInicial, QStringLiteral("tbClientes"), QStringLiteral("Clientes"), periodo,
                     cxGridClientesDBTV);

    connect(btnCargaProdutos, &QToolButton::clicked, this,
            [this] { operacao([this] { btnCargaProdutosClick(); }); });
    connect(btnCargaVeiculos, &QToolButton::clicked, this,
            [this] { operacao([this] { btnCargaVeiculosClick(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { operacao([this] { SpeedButton2Click(); }); });
    connect(pgCargaInicial, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { abreListaCargaInicial(); }); });
    connect(pgPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgPrincipal->currentWidget() != tbCargaInicial)
            return;
        guarded([this] {
            mostraAbasCargaInicial();
            abreListaCargaInicial();
        });
    });
}

// "Selecionar Todos", "Desmarcar Todos" and "Inverter Seleção" of a list of the page, by the modes of
// marcaRegistrosCargaInicial.
QList<QToolButton*> TF_IntegracaoPedidosRoteirizacao::botoesMarcacao(GridView* grid, const QString& sufixo) {
    QList<QToolButton*> botoes;
    for (const auto& [nome, icone, dica, modo] :
         {std::tuple{"b_SelecionarTodos", QStyle::SP_DialogApplyButton, "Selecionar Todos", 1},
          std::tuple{"b_DesmarcarTodos", QStyle::SP_DialogCancelButton, "Desmarcar Todos", 0},
          std::tuple{"b_InverterSelecao", QStyle::SP_BrowserReload, "Inverter Seleção", 2}}) {
        QToolButton* botao = addPageButton(QString::fromUtf8(nome) + sufixo, icone, QString::fromUtf8(dica));
        connect(botao, &QToolButton::clicked, this,
                [this, grid, modo] { guarded([&] { marcaRegistrosCargaInicial(grid, modo); }); });
        botoes << botao;
    }
    return botoes;
}

void TF_IntegracaoPedidosRoteirizacao::marcaRegistrosCargaInicial(GridView* grid, int modo) {
    // A check box being edited ends before the walk; the grid repaints once the walk is over.
    pgCargaInicial->setFocus();
    QList<int> linhas;
    for (const RowValues& linha : grid->visibleRows())
        linhas << linha.row();
    grid->setUpdatesEnabled(false);
    const auto repinta = qScopeGuard([grid] { grid->setUpdatesEnabled(true); });
    marcaRegistros(*grid->rows(), linhas, modo, *pnlProgressBar);
}

void TF_IntegracaoPedidosRoteirizacao::mostraAbasCargaInicial() {
    const AbasCargaInicial abas = abasCargaInicial(layoutExportacao());
    for (const auto& [pagina, visivel] :
         {std::pair{tbProdutos, abas.produtos}, std::pair{tbVeiculos, abas.veiculos},
          std::pair{tbClientes, abas.clientes}})
        pgCargaInicial->setTabVisible(pgCargaInicial->indexOf(pagina), visivel);
}

// Ravex takes only vehicles, and sends them to the trip monitoring instead of a file.
void TF_IntegracaoPedidosRoteirizacao::adaptaCargaInicialRavex() {
    mostraAbasCargaInicial();
    btnCargaVeiculos->setText(QStringLiteral("Enviar"));
    cxGridVeiculosDBTV->setColumns(colunasVeiculos(true));
}

// A list is read when its tab first shows; read again, the operator's marks would be lost.
void TF_IntegracaoPedidosRoteirizacao::abreListaCargaInicial() {
    if (pgPrincipal->currentWidget() != tbCargaInicial)
        return;
    QWidget* atual = pgCargaInicial->currentWidget();
    if (atual == tbProdutos && !qryProdutos->isOpen())
        qryProdutos->open();
    else if (atual == tbVeiculos && !qryVeiculos->isOpen())
        qryVeiculos->open();
}

AmbienteCargaInicial TF_IntegracaoPedidosRoteirizacao::ambienteCargaInicial() {
    return {Database1(),        *pnlProgressBar,
            windowTitle(),      codigoEmpresa(),
            layoutExportacao(), parametro(QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString()};
}

void TF_IntegracaoPedidosRoteirizacao::carregaClientesCargaInicial() {
    const PeriodoClientes periodo{edtDataInicialClientes->date(), edtDataFinalClientes->date()};
    m_periodoClientes.reset();
    abreClientesCargaInicial(*Q_CargaIinicialCliente, codigoEmpresa(), periodo, *pnlProgressBar);
    m_periodoClientes = periodo;
}

void TF_IntegracaoPedidosRoteirizacao::btnCargaProdutosClick() {
    geraCargaProdutos(ambienteCargaInicial(), *qryProdutos);
}

// Ravex: every marked vehicle goes through one trip monitoring form, whose log the operator reads after
// the last one; the form goes also when a vehicle's send fails.
void TF_IntegracaoPedidosRoteirizacao::btnCargaVeiculosClick() {
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> monitoramento;
    geraCargaVeiculos(ambienteCargaInicial(), *qryVeiculos, [&](const QString& codigoEquipamento) {
        if (!monitoramento)
            monitoramento = abreMonitoramento();
        monitoramento->enviaCarga(codigoEquipamento);
    });
    if (monitoramento)
        mostraLogMonitoramento(*monitoramento);
}

// The file holds the customers of the period the list was loaded with; a list never loaded is loaded first.
void TF_IntegracaoPedidosRoteirizacao::SpeedButton2Click() {
    if (!m_periodoClientes)
        carregaClientesCargaInicial();
    geraCargaClientes(ambienteCargaInicial(), *m_periodoClientes);
    carregaClientesCargaInicial();
}
