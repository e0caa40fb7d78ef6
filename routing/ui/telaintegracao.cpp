/*
 * Builds and runs the main integration screen: a company and period filter, four order pages, and
 * the initial load page. The chosen company decides the parameter row, and that row's layout
 * decides which pages and buttons show. Opening the screen fills the companies, reads the
 * parameters, sets the dates and then adapts the caption; changing the company repeats the
 * parameter step, closes the lists and searches again. Searches read only the page in view plus
 * the returns. Long actions go through one wrapper that keeps a second one from starting and the
 * window from closing meanwhile.
 */
#include "telaintegracao.h"

#include "datamodule.h"
#include "dialogs.h"
#include "diariolotes.h"
#include "exportagridexcel.h"
#include "gridprint.h"
#include "gridview.h"
#include "handlerguard.h"
#include "librarysettings.h"
#include "listaspedidos.h"
#include "pedidospendentes.h"
#include "progresspanel.h"
#include "regrasleiaute.h"
#include "roteirizador.h"
#include "roteirizadosdetalhes.h"
#include "rowcachemodel.h"
#include "sessionservices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The destructor sets this back to null, so it does not point at a destroyed screen.
TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao = nullptr;

namespace {

const QString formatoPeso = QStringLiteral("##,##0.00");
const QString formatoVolumes = QStringLiteral("##,##0");

// Base of the column helpers here; the others take its result and change one property, so they can
// be nested, as in editavel(coluna(...)).
GridColumn coluna(const QString& field, const QString& caption, int width = 0) {
    GridColumn column;
    column.field = field;
    column.caption = caption;
    column.width = width;
    return column;
}

// The tick column has no caption and must be editable, since ticking a row is an edit of
// SELECIONADO.
GridColumn selecao() {
    GridColumn column = coluna(QStringLiteral("SELECIONADO"), QString(), 24);
    column.editable = true;
    return column;
}

GridColumn formatada(const QString& field, const QString& caption, const QString& format) {
    GridColumn column = coluna(field, caption, 80);
    column.displayFormat = format;
    return column;
}

GridColumn editavel(GridColumn column) {
    column.editable = true;
    return column;
}

// A column the operator shows from the grid's column menu when wanted.
GridColumn oculta(GridColumn column) {
    column.visible = false;
    return column;
}

// Columns shared by the order lists, after "Pedido".
QList<GridColumn> colunasPedido(bool comRomaneio, bool motivo) {
    QList<GridColumn> columns = {coluna(QStringLiteral("SEQUENCIAL_PEDIDO"), QStringLiteral("Pedido"), 70)};
    // The sent list is the one built without the manifest column; the reason column is asked for
    // only by the inconsistent list.
    if (comRomaneio)
        columns << coluna(QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("Romaneio"), 80);
    if (motivo)
        columns << coluna(QStringLiteral("SITUACAO_SINTEGRA"), QStringLiteral("Motivo"), 130);
    return columns;
}

// Keeps the customer columns in the same order on the three order pages. The sent page differs in
// its caption, "Cliente", and in letting the trade name be edited.
QList<GridColumn> colunasCliente(const QString& razaoCaption, bool nomeFantasiaEditavel) {
    const GridColumn fantasia = coluna(QStringLiteral("NOME_FANTAZIA"), QStringLiteral("Nome Fantasia"), 180);
    return {coluna(QStringLiteral("RAZAO_SOCIAL"), razaoCaption, 220),
            nomeFantasiaEditavel ? editavel(fantasia) : fantasia,
            coluna(QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 120),
            coluna(QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 120),
            coluna(QStringLiteral("REPRESENTANTE"), QStringLiteral("Vendedor"), 120),
            coluna(QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão"), 130),
            coluna(QStringLiteral("DATA_ENTREGA"), QStringLiteral("Entrega"), 130),
            formatada(QStringLiteral("TOTAL_PESO"), QStringLiteral("Peso"), formatoPeso),
            formatada(QStringLiteral("TOTAL_QTDE"), QStringLiteral("Volumes"), formatoVolumes)};
}

// The returned function keeps its own copy of the codes, because the grid calls it long after this
// one has returned. With the codes C and R, a row whose SITUACAO is "R" comes out red and a row
// with another code comes out black.
RowTextColour vermelhoQuando(QStringList situacoes) {
    return [situacoes](const RowValues& row) -> std::optional<QColor> {
        if (situacoes.contains(row.value(QStringLiteral("SITUACAO")).toString()))
            return QColor(Qt::red);
        return QColor(Qt::black);
    };
}

// The pending list and its grid as the registry check walks them.
class PendentesDaTela final : public PedidosPendentes {
public:
    // Holds references and owns neither the list nor the grid, so both must outlive it.
    PendentesDaTela(RowCacheModel& lista, QWidget& grade) : m_lista(lista), m_grade(grade) {}

    int linhas() const override { return m_lista.rowCount(); }
    QVariant valor(int linha, const QString& coluna) const override { return m_lista.value(linha, coluna); }
    bool marcado(int linha) const override { return m_lista.isMarked(linha); }
    void desmarca(int linha) override { m_lista.changeMarks({linha}, RowCacheModel::MarkChange::Unmark); }

    // Stops the grid from repainting while the rows are walked, and remembers whether it was
    // repainting before. Each start needs its matching end, or the grid stays frozen.
    void iniciaPercurso() override {
        m_repintava = m_grade.updatesEnabled();
        m_grade.setUpdatesEnabled(false);
    }
    void terminaPercurso() override {
        // Leaves the last row current. On an empty list this asks for row -1, the value this
        // screen treats as no current row.
        m_lista.setCurrentRow(m_lista.rowCount() - 1);
        m_grade.setUpdatesEnabled(m_repintava);
    }

private:
    RowCacheModel& m_lista;
    QWidget& m_grade;
    bool m_repintava = true;
};

} // namespace

// Only builds widgets and gives the lists their SQL; no list is opened here, since the company and
// period that fill the parameters are set when the screen is first shown.
TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_IntegracaoPedidosRoteirizacao"));
    setWindowTitle(QStringLiteral("Integração Roteirização"));
    resize(1200, 720);

    B_Localizar = addToolButton(QStringLiteral("B_Localizar"), QStringLiteral("&Localizar"),
                                QStringLiteral("Localizar Pedidos"));
    B_Gerar = addToolButton(QStringLiteral("B_Gerar"), QStringLiteral("&Gerar"),
                            QStringLiteral("Gerar Arquivo Exportação"));
    B_ProcessarRetorno =
        addToolButton(QStringLiteral("B_ProcessarRetorno"), QStringLiteral("&Processar Retorno"),
                      QStringLiteral("Processar Arquivo de Retorno"));
    // The three toolbar actions run through operacao and not plain guarded, because they may take
    // long or show dialogs, and a second click must not start another one inside the first.
    connect(B_Localizar, &QToolButton::clicked, this, [this] { operacao([this] { B_LocalizarClick(); }); });
    connect(B_Gerar, &QToolButton::clicked, this, [this] { operacao([this] { B_GerarClick(); }); });
    connect(B_ProcessarRetorno, &QToolButton::clicked, this,
            [this] { operacao([this] { B_ProcessarRetornoClick(); }); });

    TDatabase& database = Database1();
    Q_Parametros = new RowCacheModel(database, this);
    Q_Parametros->setSql(sqlParametros());
    const SqlDialect& dialect = database.dialect();
    Q_Pedidos = new RowCacheModel(database, this);
    Q_Pedidos->setSql(sqlPedidosPendentes(dialect));
    Q_Pedidos->setKeyColumn(QStringLiteral("SEQUENCIAL_PEDIDO"));
    Q_PedidosInconsistentes = new RowCacheModel(database, this);
    Q_PedidosInconsistentes->setSql(sqlPedidosInconsistentes(dialect));
    Q_PedidosEnviados = new RowCacheModel(database, this);
    Q_PedidosEnviados->setSql(sqlPedidosEnviados(dialect));
    Q_PedidosEnviados->setKeyColumn(QStringLiteral("SEQUENCIAL_PEDIDO"));
    qryRetorno = new RowCacheModel(database, this);
    qryRetorno->setSql(sqlRetornos(dialect));
    // btnExcluirRotaClick looks a return up by this key to learn whether it is still listed after
    // an undo.
    qryRetorno->setKeyColumn(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"));

    pgPrincipal = new QTabWidget(this);
    pgPrincipal->setObjectName(QStringLiteral("pgPrincipal"));
    tabPedidos = new QWidget;
    tabPedidos->setObjectName(QStringLiteral("tabPedidos"));
    pgPrincipal->addTab(tabPedidos, QStringLiteral("Pedidos"));
    tbCargaInicial = new QWidget;
    tbCargaInicial->setObjectName(QStringLiteral("tbCargaInicial"));
    pgPrincipal->addTab(tbCargaInicial, QStringLiteral("Carga Inicial"));
    body()->addWidget(pgPrincipal, 1);
    // Coming back to the orders starts on the pending ones.
    connect(pgPrincipal, &QTabWidget::currentChanged, this, [this] {
        // pgPedidos and its pending page are created further down. Both main tabs are added before
        // this connection, so the change signal raised by the first addTab does not reach the
        // handler too early.
        if (pgPrincipal->currentWidget() == tabPedidos)
            pgPedidos->setCurrentWidget(tabPedidoPendente);
    });

    // The order matters: the filter panel creates pgPedidos, and the order pages are then added to
    // it.
    buildFilterPanel(tabPedidos);
    buildOrderPages();
    buildInitialLoadPage();

    pnlProgressBar = new TProgressPanel(this);
    body()->addWidget(pnlProgressBar);

    // Needs the pending grid, so it comes after the pages are built.
    m_pedidosPendentes = std::make_unique<PendentesDaTela>(*Q_Pedidos, *cxGridPendentesDBTV);
    // Left by any way (Sair, Esc, the window's button), the screen takes the files it wrote for the viewer.
    connect(this, &QDialog::finished, this, [this] { m_retornosVistos.removeTodos(); });
}

TF_IntegracaoPedidosRoteirizacao::~TF_IntegracaoPedidosRoteirizacao() {
    // The global is cleared only when it points to this screen; another instance keeps its own
    // entry.
    if (F_IntegracaoPedidosRoteirizacao == this)
        F_IntegracaoPedidosRoteirizacao = nullptr;
}

void TF_IntegracaoPedidosRoteirizacao::buildFilterPanel(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Empresa"), page));
    cmbEmpresa = new QComboBox(page);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setMinimumWidth(360);
    // The activated signal comes from the operator's choice and not from setCurrentIndex, so
    // selecting the company in FormShow does not start a search.
    connect(cmbEmpresa, &QComboBox::activated, this, [this] { guarded([this] { cmbEmpresaCloseUp(); }); });
    top->addWidget(cmbEmpresa);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Período"), page));
    // Goes through the addresses of both members, so each edit is created here with the same
    // format and calendar popup.
    for (QDateEdit** edit : {&edtDataInicial, &edtDataFinal}) {
        *edit = new QDateEdit(page);
        (*edit)->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        (*edit)->setCalendarPopup(true);
        top->addWidget(*edit);
    }
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    top->addStretch();
    layout->addLayout(top);

    pgPedidos = new QTabWidget(page);
    pgPedidos->setObjectName(QStringLiteral("pgPedidos"));
    layout->addWidget(pgPedidos, 1);
}

// The pictures come with Qt's style, so no font has to draw them.
QToolButton* TF_IntegracaoPedidosRoteirizacao::addPageButton(const QString& name, QStyle::StandardPixmap icon,
                                                             const QString& hint) {
    // The empty caption picks the text overload below, which does the common setup; the icon is
    // added afterwards.
    QToolButton* button = addPageButton(name, QString(), hint);
    button->setIcon(style()->standardIcon(icon));
    return button;
}

QToolButton* TF_IntegracaoPedidosRoteirizacao::addPageButton(const QString& name, const QString& caption,
                                                             const QString& hint) {
    // Created without a parent; addOrderPage hands it to its page, and a button never passed there
    // would have no owner.
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setMinimumSize(26, 26);
    return button;
}

QWidget* TF_IntegracaoPedidosRoteirizacao::addOrderPage(const QString& name, const QString& caption,
                                                        GridView* grid, QList<QToolButton*> buttons) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QHBoxLayout(page);
    // The grid arrives without a parent too, and adding it to the layout makes the page its owner.
    layout->addWidget(grid, 1);
    auto* side = new QVBoxLayout;
    for (QToolButton* button : buttons) {
        button->setParent(page);
        side->addWidget(button);
    }
    // Takes the spare height, which keeps the buttons together at the top.
    side->addStretch();
    layout->addLayout(side);
    pgPedidos->addTab(page, caption);
    return page;
}

void TF_IntegracaoPedidosRoteirizacao::buildOrderPages() {
    // Ties a new grid to its list; the columns are set by each page below, as they differ from
    // page to page.
    const auto grid = [this](const QString& name, RowCacheModel* rows) {
        auto* view = new GridView;
        view->setObjectName(name);
        view->setRows(rows);
        return view;
    };

    // Pendentes: ticked for the remittance; cancelled orders in red.
    cxGridPendentesDBTV = grid(QStringLiteral("cxGridPendentesDBTV"), Q_Pedidos);
    QList<GridColumn> pendentes = {selecao()};
    pendentes += colunasPedido(true, false);
    pendentes += colunasCliente(QStringLiteral("Razão Social"), false);
    pendentes << editavel(coluna(QStringLiteral("NOME"), QStringLiteral("Região Venda"), 140));
    cxGridPendentesDBTV->setColumns(pendentes);
    // Code C alone is red here, while the sent page also marks R.
    cxGridPendentesDBTV->setRowTextColour(vermelhoQuando({QStringLiteral("C")}));
    tabPedidoPendente =
        addOrderPage(QStringLiteral("tabPedidoPendente"), QStringLiteral("Pendentes"), cxGridPendentesDBTV,
                     selectionButtons(cxGridPendentesDBTV, QString(), QStringLiteral("btnExportaExcel")));

    // Inconsistentes: blocked by the state registry, with the reason; printable.
    cxGridInconsistentesDBTV = grid(QStringLiteral("cxGridInconsistentesDBTV"), Q_PedidosInconsistentes);
    QList<GridColumn> inconsistentes = colunasPedido(true, true);
    inconsistentes += colunasCliente(QStringLiteral("Razão Social"), false);
    inconsistentes << coluna(QStringLiteral("NOME"), QStringLiteral("Região Venda"), 140);
    cxGridInconsistentesDBTV->setColumns(inconsistentes);
    auto* imprimir =
        addPageButton(QStringLiteral("SpeedButton3"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    tabPedidoInconsistente =
        addOrderPage(QStringLiteral("tabPedidoInconsistente"), QStringLiteral("Inconsistentes"),
                     cxGridInconsistentesDBTV, {imprimir});

    // Enviados: ticked to be sent again; cancelled and rejected orders in red.
    cxGridEnviadosDBTV = grid(QStringLiteral("cxGridEnviadosDBTV"), Q_PedidosEnviados);
    QList<GridColumn> enviados = {selecao()};
    enviados += colunasPedido(false, false);
    enviados += colunasCliente(QStringLiteral("Cliente"), true);
    GridColumn arquivo = coluna(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Arquivo"), 260);
    arquivo.path = true;
    enviados << arquivo;
    cxGridEnviadosDBTV->setColumns(enviados);
    cxGridEnviadosDBTV->setRowTextColour(vermelhoQuando({QStringLiteral("C"), QStringLiteral("R")}));
    tabPedidoEnviado = addOrderPage(
        QStringLiteral("tabPedidoEnviado"), QStringLiteral("Enviados"), cxGridEnviadosDBTV,
        selectionButtons(cxGridEnviadosDBTV, QStringLiteral("Enviados"), QStringLiteral("SpeedButton1")));

    // Roteirizados: the imported returns.
    cxGridRotaDBTableView1 = grid(QStringLiteral("cxGridRotaDBTableView1"), qryRetorno);
    GridColumn inconsistencias =
        coluna(QStringLiteral("INCONSISTENCIAS"), QStringLiteral("Inconsistências"), 600);
    inconsistencias.memo = true;
    cxGridRotaDBTableView1->setColumns(
        {coluna(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), QStringLiteral("Código"), 80),
         coluna(QStringLiteral("DATA_IMPORTACAO"), QStringLiteral("Data Importação"), 130), inconsistencias,
         oculta(coluna(QStringLiteral("SITUACAODESC"), QStringLiteral("Situação"), 90)),
         oculta(coluna(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70)),
         oculta(coluna(QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 70)),
         oculta(coluna(QStringLiteral("ARQUIVO"), QStringLiteral("Arquivo"), 200))});
    btnDetalhesRota = addPageButton(QStringLiteral("btnDetalhesRota"), QStyle::SP_FileDialogContentsView,
                                    QStringLiteral("Visualizar Detalhes"));
    btnExcluirRota =
        addPageButton(QStringLiteral("btnExcluirRota"), QStyle::SP_TrashIcon, QStringLiteral("Excluir Rota"));
    btnVisualizarArq = addPageButton(QStringLiteral("btnVisualizarArq"), QStyle::SP_FileIcon,
                                     QStringLiteral("Visualizar Arquivo de Retorno"));
    tabRoteirizados =
        addOrderPage(QStringLiteral("tabRoteirizados"), QStringLiteral("Roteirizados"),
                     cxGridRotaDBTableView1, {btnDetalhesRota, btnExcluirRota, btnVisualizarArq});
    connect(btnDetalhesRota, &QToolButton::clicked, this,
            [this] { guarded([this] { btnDetalhesRotaClick(); }); });
    // The undo writes to the database and so runs under operacao; viewing details or the file
    // needs only the error handling of guarded.
    connect(btnExcluirRota, &QToolButton::clicked, this,
            [this] { operacao([this] { btnExcluirRotaClick(); }); });
    connect(btnVisualizarArq, &QToolButton::clicked, this,
            [this] { guarded([this] { btnVisualizarArqClick(); }); });
    // Keeps the file button in step with the current return, as not every return has a stored
    // file.
    connect(qryRetorno, &RowCacheModel::currentRowChanged, this,
            [this] { cxGridRotaDBTableView1CustomDrawCell(); });
    // No return is listed yet, so the button starts disabled until a current row enables it.
    btnVisualizarArq->setEnabled(false);

    connect(imprimir, &QToolButton::clicked, this, [this] { guarded([this] { printInconsistentes(); }); });
}

// "Selecionar Todos", "Desmarcar Todos", "Inverter Seleção" and the export of a grid with a selection column.
QList<QToolButton*> TF_IntegracaoPedidosRoteirizacao::selectionButtons(GridView* grid, const QString& suffix,
                                                                       const QString& exportName) {
    QList<QToolButton*> buttons;
    // One pass per button. The suffix keeps object names apart between pages: the pending page
    // gets "b_SelecionarTodos" and the sent page "b_SelecionarTodosEnviados".
    for (const auto& [name, icon, hint, change] :
         {std::tuple{"b_SelecionarTodos", QStyle::SP_DialogApplyButton, "Selecionar Todos",
                     RowCacheModel::MarkChange::Mark},
          std::tuple{"b_DesmarcarTodos", QStyle::SP_DialogCancelButton, "Desmarcar Todos",
                     RowCacheModel::MarkChange::Unmark},
          std::tuple{"b_InverterSelecao", QStyle::SP_BrowserReload, "Inverter Seleção",
                     RowCacheModel::MarkChange::Invert}}) {
        auto* button = addPageButton(QString::fromUtf8(name) + suffix, icon, QString::fromUtf8(hint));
        // The grid pointer and the kind of change are copied into the handler, because the loop
        // variables are gone by the time the button is clicked.
        connect(button, &QToolButton::clicked, this,
                [grid, change] { guarded([&] { grid->markVisibleRows(change); }); });
        buttons << button;
    }
    auto* exportar = addPageButton(exportName, QStringLiteral("XLS"),
                                   QStringLiteral("Gerar arquivo de Conferência no Excel"));
    connect(exportar, &QToolButton::clicked, this, [this, grid] { guarded([&] { exportGrid(grid); }); });
    buttons << exportar;
    return buttons;
}

// The details form is created here and not in the constructor, so this must have run before
// btnDetalhesRotaClick can use it. As a child, the form is destroyed with this screen.
void TF_IntegracaoPedidosRoteirizacao::FormCreate() {
    TF_Single_Form5::FormCreate();
    F_RoteirizadosDetalhes = new TF_RoteirizadosDetalhes(this);
    pgPedidos->setCurrentWidget(tabPedidoPendente);
}

void TF_IntegracaoPedidosRoteirizacao::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Only the first showing fills the screen; later ones keep the company, dates and page the
    // operator left. The flag is set before FormShow runs, so a failure there is reported once and
    // not repeated at the next showing.
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); });
}

// The steps depend on each other: the company must be selected before the parameters are read for
// it, and the parameters must be open before the caption is adapted to their layout.
void TF_IntegracaoPedidosRoteirizacao::FormShow() {
    cmbEmpresa->clear();
    for (const EmpresaPermitida& empresa : empresasPermitidas(Database1()))
        cmbEmpresa->addItem(empresa.nome, empresa.codigo);
    // If the current company is not among the permitted ones, findData gives -1 and nothing is
    // selected, so codigoEmpresa() returns 0.
    cmbEmpresa->setCurrentIndex(cmbEmpresa->findData(EmpresaCorrente()));

    openParameters();

    // Today comes from the server, so a wrong clock on the workstation does not shift the periods.
    // Orders start 30 days back and the initial load's customers 360.
    const QDate today = DataHoraServidor().date();
    edtDataInicial->setDate(today.addDays(-30));
    edtDataFinal->setDate(today);
    edtDataInicialClientes->setDate(today.addDays(-360));
    edtDataFinalClientes->setDate(today);

    adaptCaptionToLayout();
    pgPrincipal->setCurrentWidget(tabPedidos);
    pgPedidos->setCurrentWidget(tabPedidoPendente);
    pnlProgressBar->hide();
}

// Zero means that no company is selected; B_ProcessarRetornoClick relies on this to ask for one.
int TF_IntegracaoPedidosRoteirizacao::codigoEmpresa() const {
    return cmbEmpresa->currentData().toInt();
}

// Also 0 when there is no parameter row, as a null value converts to 0.
int TF_IntegracaoPedidosRoteirizacao::layoutExportacao() const {
    return parametro(QStringLiteral("LAYOUT_EXPORTACAO_DADOS")).toInt();
}

// Reads the first row only. A closed or empty parameter list gives a null value, so callers get
// the default of whatever type they convert to.
QVariant TF_IntegracaoPedidosRoteirizacao::parametro(const QString& coluna) const {
    if (!Q_Parametros->isOpen() || Q_Parametros->rowCount() == 0)
        return {};
    return Q_Parametros->value(0, coluna);
}

// The returns should be opened through here: the parameters are filled by this explicit call, and
// opening the list directly would reuse the company and period of the last search.
void TF_IntegracaoPedidosRoteirizacao::abreRetornos() {
    qryRetornoBeforeOpen();
    qryRetorno->open();
}

// Both dates are sent as midnight at the start of the day, so data_final marks the beginning of
// the last day and not its end.
void TF_IntegracaoPedidosRoteirizacao::qryRetornoBeforeOpen() {
    qryRetorno->setParam(QStringLiteral("codigo_empresa"), codigoEmpresa());
    qryRetorno->setParam(QStringLiteral("data_inicial"), QDateTime(edtDataInicial->date(), QTime(0, 0)));
    qryRetorno->setParam(QStringLiteral("data_final"), QDateTime(edtDataFinal->date(), QTime(0, 0)));
}

// Runs on opening and on each change of company. The row must be open before the two calls after
// it, which take the layout and the export folder from it.
void TF_IntegracaoPedidosRoteirizacao::openParameters() {
    Q_Parametros->setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa());
    Q_Parametros->open();
    adaptToParameters();
    acertaPastaExportacao();
}

void TF_IntegracaoPedidosRoteirizacao::acertaPastaExportacao() {
    // Reported, and the screen opens all the same: the folder may be out of reach for now.
    guarded([this] {
        acertaLotesPendentes(Database1(), codigoEmpresa(),
                             parametro(QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP")).toString());
    });
}

// Runs one long action at a time. A handler may let events through, for instance while a dialog is
// open, so a call arriving during another is dropped and not queued.
void TF_IntegracaoPedidosRoteirizacao::operacao(const std::function<void()>& handler) {
    if (m_emOperacao)
        return;
    m_emOperacao = true;
    // Each button's state is remembered so that one already disabled stays so afterwards. A
    // handler that enables or disables one of these buttons will see its change overwritten.
    // btnVisualizarArq is not in the list, as its state follows the current return and may rightly
    // change during the action.
    QList<std::pair<QWidget*, bool>> botoes;
    for (QWidget* botao : QList<QWidget*>{B_Localizar, B_Gerar, B_ProcessarRetorno, btnExcluirRota,
                                          btnCargaProdutos, btnCargaVeiculos, SpeedButton2, B_Sair}) {
        botoes.append({botao, botao->isEnabled()});
        botao->setEnabled(false);
    }
    // Placed in a scope guard so the buttons and the flag come back however the handler ends;
    // otherwise the screen could neither act nor close again.
    const auto restaura = qScopeGuard([&] {
        for (const auto& [botao, habilitado] : botoes)
            botao->setEnabled(habilitado);
        m_emOperacao = false;
    });
    guarded(handler);
}

void TF_IntegracaoPedidosRoteirizacao::closeEvent(QCloseEvent* event) {
    // Closing during an action could destroy the screen while its handler is still using it.
    if (m_emOperacao) {
        event->ignore();
        return;
    }
    TF_Single_Form5::closeEvent(event);
}

// Esc reaches a dialog through reject() without a close event, so the same check is needed here as
// in closeEvent.
void TF_IntegracaoPedidosRoteirizacao::reject() {
    if (!m_emOperacao)
        TF_Single_Form5::reject();
}

// Shows or hides what depends on the layout, both on opening and after a change of company.
void TF_IntegracaoPedidosRoteirizacao::adaptToParameters() {
    const int layout = layoutExportacao();
    // A hidden current page would hand the operator the next one, the re-send list.
    if (!layout::showsReturns(layout) && pgPedidos->currentWidget() == tabRoteirizados)
        pgPedidos->setCurrentWidget(tabPedidoPendente);
    B_ProcessarRetorno->setVisible(layout::showsReturns(layout));
    // Tabs are hidden by index, so the index is looked up from the page each time.
    pgPedidos->setTabVisible(pgPedidos->indexOf(tabRoteirizados), layout::showsReturns(layout));
    pgPrincipal->setTabVisible(pgPrincipal->indexOf(tbCargaInicial), layout::showsInitialLoad(layout));
}

// The caption and the layout 4 changes are made when the screen opens, not on a later change of company.
void TF_IntegracaoPedidosRoteirizacao::adaptCaptionToLayout() {
    const int layout = layoutExportacao();
    const QString caption = layout::caption(layout);
    // A layout without a caption of its own keeps the title set in the constructor.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (roteirizadorDoLeiaute(layout) == Roteirizador::Ravex) {
        adaptaCargaInicialRavex();
        // The text is more than a label: B_GerarClick compares it with "Enviar" to choose between
        // sending to the monitoring platform and generating a file. Changing it in one place only
        // would break that choice.
        B_Gerar->setText(QStringLiteral("Enviar"));
    }
}

// The parameters are read first, because the search at the end must find the pages already adapted
// to the new company's layout.
void TF_IntegracaoPedidosRoteirizacao::cmbEmpresaCloseUp() {
    openParameters();
    // No list may stay on screen with another company's orders (ticked ones would be sent with this
    // company's layout and folder): the lists of the other pages are closed, the current one searched.
    for (RowCacheModel* list :
         {Q_Pedidos, Q_PedidosInconsistentes, Q_PedidosEnviados, qryRetorno, Q_CargaIinicialCliente})
        list->close();
    B_LocalizarClick();
}

// The three order lists share the same company, period and progress panel, so a change here
// affects all of them.
void TF_IntegracaoPedidosRoteirizacao::openList(RowCacheModel* list) {
    abreListaPedidos(*list, codigoEmpresa(), edtDataInicial->date(), edtDataFinal->date(), *pnlProgressBar);
}

// Searches what is in view. Under "Carga Inicial" that is the customers alone. Otherwise the
// current order list is opened and the returns after it; on the "Roteirizados" page no order list
// matches and only the returns are read. The other order lists keep their rows until their own
// page is searched.
void TF_IntegracaoPedidosRoteirizacao::B_LocalizarClick() {
    if (pgPrincipal->currentWidget() == tbCargaInicial) {
        carregaClientesCargaInicial();
        return;
    }
    QWidget* page = pgPedidos->currentWidget();
    if (page == tabPedidoPendente)
        openList(Q_Pedidos);
    else if (page == tabPedidoEnviado)
        openList(Q_PedidosEnviados);
    else if (page == tabPedidoInconsistente)
        openList(Q_PedidosInconsistentes);
    abreRetornos();
    pnlProgressBar->hide();
    pnlProgressBar->refresh();
}

// A closed or empty list is passed over silently, with no file and no message, unlike printing,
// which tells the operator.
void TF_IntegracaoPedidosRoteirizacao::exportGrid(GridView* grid) {
    if (grid->rows()->isOpen() && grid->rows()->rowCount() > 0)
        ExportaGridExcel(*grid);
}

// Works on the rows already loaded and does not search, so the page must have been searched first.
void TF_IntegracaoPedidosRoteirizacao::printInconsistentes() {
    if (!Q_PedidosInconsistentes->isOpen() || Q_PedidosInconsistentes->rowCount() == 0) {
        showInformation(
            QStringLiteral("ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão"));
        return;
    }
    previewGrid(*cxGridInconsistentesDBTV, cabecalhoInconsistentes());
}

// Built from the screen as it stands when printing. With the default title, the heading reads
// "Integração Roteirização - Inconsistentes", followed by the company and the two filter dates
// joined by " a ". The dates come from the filter and not from the rows, so a period changed after
// the search is the one printed.
CabecalhoImpressao TF_IntegracaoPedidosRoteirizacao::cabecalhoInconsistentes() const {
    const QString formato = librarySettings().shortDateFormat;
    return {windowTitle() + QStringLiteral(" - Inconsistentes"), cmbEmpresa->currentText().trimmed(),
            edtDataInicial->date().toString(formato) + QStringLiteral(" a ") +
                edtDataFinal->date().toString(formato)};
}
