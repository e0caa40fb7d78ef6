/*
 * Turns an exception into what the operator sees. Translate reads the error's text and either
 * hands over to the accounting-inconsistency path or fills the memo and opens this dialog. The raw
 * text stays in sMensagemTecnica, from where the memo's context menu copies it to the clipboard
 * together with the displayed wording. The constructor gives both screens a modal default, so
 * Translate returns once the operator has closed the one shown.
 */
#include "errordialog.h"

#include "contabilizacao.h"
#include "datamodule.h"
#include "errors.h"
#include "inconsistenciacontabil.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(460, 200);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcone"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("color: navy; background: white;"));
    // Without this policy the text box opens its own edit menu and never emits
    // customContextMenuRequested, which brings up m_memoMenu.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    row->addWidget(Memo1, 1);
    layout->addLayout(row, 1);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setFlat(true);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    m_memoMenu = new QMenu(this);
    QAction* copy = m_memoMenu->addAction(QStringLiteral("Copiar informações técnicas"));
    copy->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(copy, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    QAction* close = m_memoMenu->addAction(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("Fechar1"));
    close->setShortcut(QKeySequence(Qt::Key_Return));
    connect(close, &QAction::triggered, this, &QDialog::accept);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_memoMenu->popup(Memo1->mapToGlobal(at)); });

    showModal = [](TF_Erro& dialog) { dialog.exec(); };
    showInconsistencias = [](TF_ProcessarContabilizacaoInconsistencia& screen) { screen.exec(); };
}

void TF_Erro::Translate(QObject*, const std::exception& error) {
    const QString text = errorText(error);
    // The marker is matched anywhere in the text, with case. On this path sMensagemTecnica and the
    // memo keep whatever an earlier error left in them.
    if (text.contains(QLatin1String("CTB_ONLINE"))) {
        contabilizacaoInconsistente();
        return;
    }
    sMensagemTecnica = text;
    // The operator's wording is the host's; when even that question fails, the raw text is shown.
    QString wording = text;
    try {
        // Assigned only if the call returns, so a failed lookup leaves the raw text in wording and
        // does not hide the first error.
        wording = mensagemErroOperador(Database1(), text);
    } catch (const std::exception&) {
    }
    Memo1->setPlainText(wording);
    showModal(*this);
}

// Reads the displayed wording back from the memo. With "A" displayed and "B" raised the lines are
// the first title, A, a blank line, the second title and B, ending in a line feed.
QString TF_Erro::informacoesTecnicas() const {
    const QStringList lines = {QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(),
                               QString(), QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    return lines.join(u'\n') + u'\n';
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    QGuiApplication::clipboard()->setText(informacoesTecnicas());
}

void TF_Erro::contabilizacaoInconsistente() {
    TDatabase& db = Database1();
    // Stands outside the try: if this throws, neither the screen nor the clean-up runs.
    gravaInconsistenciasContabeis(db);
    // The clean-up runs whatever happens to the screen. It is not a scope guard: its own failure is an
    // error to report, and a guard would have to swallow it while another error unwinds.
    try {
        // Local to the try block, so the screen is destroyed before the clean-up, whether the
        // block ends normally or by an exception.
        TF_ProcessarContabilizacaoInconsistencia screen(this);
        screen.FormCreate();
        if (screen.rowCount() > 0)
            showInconsistencias(screen);
    } catch (...) {
        zeraInconsistenciasContabeis(db);
        throw;
    }
    zeraInconsistenciasContabeis(db);
}
