#include "errordialog.h"

#include "datamodule.h"
#include "errors.h"
#include "inconsistenciacontabil.h"
#include "sqlquery.h"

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
    if (text.contains(QLatin1String("CTB_ONLINE"))) {
        contabilizacaoInconsistente();
        return;
    }
    sMensagemTecnica = text;
    // The operator's wording is the host's; when even that question fails, the raw text is shown.
    QString wording = text;
    try {
        TDatabase& db = Database1();
        SqlQuery query(db);
        query.prepare(QStringLiteral("SELECT %1(:1) mensagem")
                          .arg(db.dialect().hostFunction(QStringLiteral("zorva.pkg_erro.mensagem_erro"))));
        query.bind(QStringLiteral("1"), text);
        query.exec();
        if (query.next())
            wording = query.value(QStringLiteral("mensagem")).toString();
    } catch (const std::exception&) {
    }
    Memo1->setPlainText(wording);
    showModal(*this);
}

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
    {
        SqlQuery grava(db);
        grava.exec(db.dialect().callProcedure(
            QStringLiteral("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia")));
    }
    // The clean-up runs whatever happens to the screen.
    const auto zera = [&db] {
        SqlQuery zeraInconsistencia(db);
        zeraInconsistencia.exec(db.dialect().callProcedure(
            QStringLiteral("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia")));
        SqlQuery apaga(db);
        apaga.exec(QStringLiteral("DELETE FROM ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    };
    try {
        TF_ProcessarContabilizacaoInconsistencia screen(this);
        screen.FormCreate();
        if (screen.rowCount() > 0)
            showInconsistencias(screen);
    } catch (...) {
        zera();
        throw;
    }
    zera();
}
