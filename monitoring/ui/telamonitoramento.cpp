/*
 * Builds the trip monitoring window and connects its buttons to the operations that talk to the
 * platform. The three operation buttons go through executa(), which loads the settings if needed,
 * passes on the company, holds back input outside the stop button and hands the work to m_troca.
 * Meanwhile the exchange reaches the window through the SaidaLog interface: exibirLog() adds text
 * to the log and paradaPedida() reports a requested stop. No thread is started here, so those two
 * callbacks process pending events to refresh the screen and to receive the stop click.
 */
#include "telamonitoramento.h"

#include "datamodule.h"
#include "handlerguard.h"
#include "operacoesmonitoramento.h"
#include "trocamonitoramento.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// SaidaLog is a private base, so the conversion has to be made here, inside the class; make_unique
// could not convert the form to it by itself.
TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(QWidget* parent)
    : TF_Single_Form5(parent),
      m_troca(std::make_unique<TrocaMonitoramento>(Database1(), static_cast<SaidaLog&>(*this))) {
    setObjectName(QStringLiteral("F_IntegracaoMonitoramentoViagens"));
    setWindowTitle(QStringLiteral("Integração Monitoramento de Viagens"));
    resize(809, 468);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    pnlRomaneio = new QFrame(this);
    pnlRomaneio->setObjectName(QStringLiteral("pnlRomaneio"));
    body()->addWidget(pnlRomaneio);

    grpProgresso = new QGroupBox(QStringLiteral(" Progresso "), this);
    grpProgresso->setObjectName(QStringLiteral("grpProgresso"));
    QFont negrito = grpProgresso->font();
    negrito.setBold(true);
    grpProgresso->setFont(negrito);
    memoRetorno = new QTextEdit(grpProgresso);
    memoRetorno->setObjectName(QStringLiteral("memoRetorno"));
    memoRetorno->setReadOnly(true);
    memoRetorno->setFrameShape(QFrame::NoFrame);
    memoRetorno->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text area inherits the group box's bold font, which is meant for the title. Bold is
    // switched off explicitly, and the stop button reuses the same font.
    QFont normal = memoRetorno->font();
    normal.setBold(false);
    memoRetorno->setFont(normal);
    auto* progresso = new QVBoxLayout(grpProgresso);
    progresso->addWidget(memoRetorno);
    btnInterromper = new QPushButton(QStringLiteral("Interromper"), grpProgresso);
    btnInterromper->setObjectName(QStringLiteral("btnInterromper"));
    btnInterromper->setFont(normal);
    btnInterromper->setEnabled(false);
    // The click only sets a flag. A request already under way is not cut off; the flag takes
    // effect the next time paradaPedida() is asked.
    connect(btnInterromper, &QPushButton::clicked, this, [this] {
        m_paradaPedida = true;
        btnInterromper->setEnabled(false);
        exibirLog(QStringLiteral("Interrompendo antes da próxima requisição..."), CorLog::Destaque);
    });
    progresso->addWidget(btnInterromper, 0, Qt::AlignRight);
    body()->addWidget(grpProgresso, 1);

    pnlOperacoes = new QFrame(this);
    pnlOperacoes->setObjectName(QStringLiteral("pnlOperacoes"));
    auto* operacoes = new QHBoxLayout(pnlOperacoes);
    // Creates one operation button and ties its click to the given member function. The order of
    // the calls is the order on screen, and the stretch added afterwards keeps the buttons to the
    // left.
    const auto botao = [&](const char* nome, const char* texto,
                           void (TF_IntegracaoMonitoramentoViagens::*clique)()) {
        auto* button = new QPushButton(QString::fromUtf8(texto), pnlOperacoes);
        button->setObjectName(QString::fromLatin1(nome));
        connect(button, &QPushButton::clicked, this, [this, clique] { (this->*clique)(); });
        operacoes->addWidget(button);
        return button;
    };
    btnEnviaPedidos =
        botao("btnEnviaPedidos", "Envia Pedidos", &TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick);
    btnEnviaCarga =
        botao("btnEnviaCarga", "Envia Carga", &TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick);
    btnProcessaRetorno = botao("btnProcessaRetorno", "Processa Retorno",
                               &TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick);
    operacoes->addStretch();
    body()->addWidget(pnlOperacoes);
}

// Defined here and not in the header because unique_ptr needs the complete TrocaMonitoramento type
// to delete it, and the header only declares that class.
TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() = default;

bool TF_IntegracaoMonitoramentoViagens::emExecucao() const {
    return m_troca->emExecucao();
}

void TF_IntegracaoMonitoramentoViagens::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // A show event arrives each time the form is shown, for example on exec() after hide(), so the
    // flag keeps the settings from being read again.
    if (!m_mostrada)
        guarded([this] { FormShow(); });
}

void TF_IntegracaoMonitoramentoViagens::FormShow() {
    m_mostrada = true;
    m_troca->FormShow();
}

void TF_IntegracaoMonitoramentoViagens::closeEvent(QCloseEvent* event) {
    if (emExecucao()) {
        event->ignore();
        return;
    }
    TF_Single_Form5::closeEvent(event);
}

// Esc reaches a dialog through reject() without a close event, so the check in closeEvent() alone
// would not hold the window open.
void TF_IntegracaoMonitoramentoViagens::reject() {
    if (!emExecucao())
        TF_Single_Form5::reject();
}

void TF_IntegracaoMonitoramentoViagens::exibirLog(const QString& texto, CorLog cor) {
    // The numeric value of CorLog is the index, so this array must follow the order of the enum:
    // value 1 gives red, and a value above 3 would read past the end.
    QColor cores[] = {Qt::black, Qt::red, QColor(0, 128, 0), palette().color(QPalette::Highlight)};
    QTextCharFormat formato;
    formato.setForeground(cores[static_cast<int>(cor)]);
    formato.setFontWeight(cor == CorLog::Progresso ? QFont::Normal : QFont::Bold);
    // A separate cursor on the document writes at the end without replacing text the operator has
    // selected.
    QTextCursor cursor(memoRetorno->document());
    cursor.movePosition(QTextCursor::End);
    // Inserted as plain text: a reply's markup is shown, never rendered.
    cursor.insertText(texto, formato);
    cursor.insertText(QStringLiteral("\n\n"), QTextCharFormat());
    memoRetorno->setTextCursor(cursor);
    memoRetorno->ensureCursorVisible();
    // Repaints the log while the operation holds the thread. User input is left in the queue until
    // paradaPedida() lets it through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TF_IntegracaoMonitoramentoViagens::paradaPedida() {
    // The operator's input reaches the stop button only (see eventFilter).
    QCoreApplication::processEvents();
    return m_paradaPedida;
}

// Installed on the whole application while an operation runs; returning true ends the delivery of
// an event. A click on btnEnviaCarga is therefore swallowed, while one on btnInterromper goes
// through. Painting, timers and close requests are not listed and pass, which is why closeEvent()
// makes its own check.
bool TF_IntegracaoMonitoramentoViagens::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Drop:
        // A window passes its input on to the widget under it, which is where it is held back.
        return objeto->isWidgetType() && objeto != btnInterromper;
    default:
        return false;
    }
}

void TF_IntegracaoMonitoramentoViagens::executa(const QString& acao, const std::function<void()>& operacao) {
    guarded([&] {
        // A caller may start an operation before the form is ever shown, and the settings must be
        // read by then.
        if (!m_mostrada)
            FormShow();
        B_Sair->setEnabled(false);
        m_troca->vCodigoEmpresa = vCodigoEmpresa;
        // Must come before the lines below: a second call that got further would clear a stop
        // already requested and, on leaving, remove the event filter of the operation still
        // running.
        if (emExecucao())
            return;
        // While the operation runs, the operator can only ask it to stop.
        m_paradaPedida = false;
        btnInterromper->setEnabled(true);
        qApp->installEventFilter(this);
        // Runs on every way out of the block, exceptions included. Otherwise the filter would stay
        // installed and the application would go on ignoring clicks and keys.
        const auto fim = qScopeGuard([this] {
            qApp->removeEventFilter(this);
            btnInterromper->setEnabled(false);
        });
        m_troca->executaOperacao(acao, operacao);
    });
    // After a refused second call the first operation is still running, so the exit button stays
    // disabled until that one ends.
    B_Sair->setEnabled(!emExecucao());
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick() {
    executa(QStringLiteral("Envia Pedido"), [this] {
        // Copied inside the operation, so a call refused because another operation is running does
        // not change the order in m_troca.
        m_troca->vSequencialPedido = vSequencialPedido;
        OperacaoEnviaPedido(*m_troca);
    });
}

void TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick() {
    executa(QStringLiteral("Envia Carga"), [this] { OperacaoEnviaCarga(*m_troca, vCodigoEquipamento); });
}

void TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick() {
    executa(QStringLiteral("Processa Retorno"), [this] { OperacaoRoteirizadorRetorno(*m_troca); });
}

void TF_IntegracaoMonitoramentoViagens::enviaCarga(const QString& codigoEquipamento) {
    vCodigoEquipamento = codigoEquipamento;
    btnEnviaCargaClick();
}
