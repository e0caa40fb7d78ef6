/*
 * Follows an error thrown inside a handler from guarded to the installed error handler and on to
 * Translate. Translate shows the wording that MENSAGEM_ERRO holds for the error, or the raw text
 * if none fits; an error marked CTB_ONLINE lists the pending accounting failures instead and then
 * clears them. The screens are replaced by callbacks that record what would be shown. The error
 * handler is shared state, so whoever installs one also removes it. The last test exercises the
 * guard without a database.
 */
#include "errordialog.h"
#include "errors.h"
#include "handlerguard.h"
#include "inconsistenciacontabil.h"
#include "librarydatabase.h"
#include "scripteddialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTableWidget>

class ErrorDialog : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses the database.
        if (IsSkipped())
            return;
        m_dialog = std::make_unique<TF_Erro>();
        // Records the text in place of a modal window, which would wait for an operator.
        m_dialog->showModal = [this](TF_Erro& dialog) { m_shown.append(dialog.Memo1->toPlainText()); };
        // PADRAO is a piece of text looked for in the error. The second row has an empty wording,
        // which differs from having no row at all.
        host().exec(
            QStringLiteral("INSERT INTO ZORVA.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, PADRAO, MENSAGEM) VALUES "
                           "(1, 'violates unique', 'Este registro já existe.'), (2, 'SILENCIO', '')"));
    }
    void TearDown() override {
        // The dialog is destroyed while the database fixture is still up.
        m_dialog.reset();
        LibraryDatabaseTest::TearDown();
    }

    // Runs Translate for an error raised by a handler, as the guard does.
    void raise(const QString& text) {
        // The handler captures this, so it is removed again before raise returns and cannot
        // outlive the fixture.
        setErrorHandler([this](const std::exception& error) { m_dialog->Translate(nullptr, error); });
        guarded([&] { throw DatabaseError(text); });
        setErrorHandler({});
    }

    std::unique_ptr<TF_Erro> m_dialog;
    QStringList m_shown;
};
INSTANTIATE_FOR_BOTH_BACKENDS(ErrorDialog);

// The first error contains 'violates unique' and gets the stored wording, while sMensagemTecnica
// keeps the original. The second one matches no pattern and is shown as it is.
TEST_P(ErrorDialog, ShowsTheHostsWordingAndKeepsTheRawText) {
    raise(QStringLiteral("ERROR: duplicate key value violates unique constraint \"pk\""));
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("Este registro já existe.")});
    EXPECT_EQ(m_dialog->sMensagemTecnica,
              QStringLiteral("ERROR: duplicate key value violates unique constraint \"pk\""));

    raise(QStringLiteral("falha sem tradução"));
    EXPECT_EQ(m_shown.last(), QStringLiteral("falha sem tradução"));
}

// The wording is empty here, so its place between the two headings stays blank, but both headings
// are still written.
TEST_P(ErrorDialog, CopiedTechnicalTextHoldsBothHeadingsEvenWhenTheWordingIsEmpty) {
    raise(QStringLiteral("SILENCIO: erro técnico"));
    m_dialog->Copiarinformaestcnicas1Click();
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        QStringLiteral(
            "****** Mensagem Exibida ******\n\n\n****** Mensagem Técnica ******\nSILENCIO: erro técnico\n"));
}

// ctb_online in lower case is not the marker: the error is shown as ordinary text and the pending
// row survives.
TEST_P(ErrorDialog, MarkerInLowerCaseIsAnOrdinaryError) {
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_FIS.CONTABILIZACAO_PENDENTE (CODIGO_EMPRESA, DESCRICAO_ERRO) VALUES (1, 'x')"));
    module().SetEmpresa(1);
    raise(QStringLiteral("falha ctb_online na conta"));
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("falha ctb_online na conta")});
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CONTABILIZACAO_PENDENTE")).toInt(),
              1);
}

TEST_P(ErrorDialog, OnlineAccountingErrorsListTheirInconsistenciesAndCleanUp) {
    module().SetEmpresa(1);
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Comércio ltda')"));
    // The description has 300 characters and the list shows 250, so the text is cut on the way to
    // the grid.
    host().exec(QStringLiteral(
                    "INSERT INTO ZORVA_FIS.CONTABILIZACAO_PENDENTE (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
                    "DOCUMENTO, DESCRICAO_ERRO) VALUES (1, '2023-12-13 00:00:00', '77', 'NF', '1234', '%1')")
                    .arg(QString(300, u'x')));
    QStringList listed;
    int rows = 0;
    QString company;
    // The values are copied inside the callback, while the screen is being presented.
    m_dialog->showInconsistencias = [&](TF_ProcessarContabilizacaoInconsistencia& screen) {
        rows = screen.rowCount();
        company = screen.sEmpresaContabil;
        listed.append(screen.cxGrid->item(0, 5)->text());
    };
    raise(QStringLiteral("ORA-20001: CTB_ONLINE conta sem plano"));

    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_EQ(rows, 1);
    // Upper-casing changes only the unaccented letters here, so the é of Comércio stays small.
    EXPECT_EQ(company, QStringLiteral("COMéRCIO LTDA"));
    EXPECT_EQ(listed, QStringList{QString(250, u'x')});
    // The list is temporary: it is empty again after the screen, and the pending failures are gone
    // too.
    EXPECT_EQ(
        host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")).toInt(),
        0);
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CONTABILIZACAO_PENDENTE")).toInt(),
              0);
}

TEST_P(ErrorDialog, EmptyInconsistencyListShowsNoScreenButCleansUp) {
    module().SetEmpresa(1);
    // The pending failure is another company's: nothing is listed for this session, yet the reset runs.
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_FIS.CONTABILIZACAO_PENDENTE (CODIGO_EMPRESA, DESCRICAO_ERRO) VALUES (2, 'y')"));
    bool screenShown = false;
    m_dialog->showInconsistencias = [&](TF_ProcessarContabilizacaoInconsistencia&) { screenShown = true; };
    raise(QStringLiteral("CTB_ONLINE"));
    EXPECT_FALSE(screenShown);
    EXPECT_TRUE(m_shown.isEmpty());
    // The cleanup is not limited to the session's company: the row of company 2 is removed as
    // well.
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CONTABILIZACAO_PENDENTE")).toInt(),
              0);
}

TEST(HandlerGuard, SilentAbortAndFailingHandlers) {
    ScriptedDialogs dialogs;
    // Abort ends the handler without a message.
    guarded([] { throw Abort(); });
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Without the error dialog installed, a plain error message.
    guarded([] { throw Error(QStringLiteral("Algo falhou")); });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Algo falhou")});

    // A handler that fails itself ends quietly instead of escaping into the event loop.
    setErrorHandler([](const std::exception&) { throw Error(QStringLiteral("falha do tratador")); });
    EXPECT_NO_THROW(guarded([] { throw Error(QStringLiteral("x")); }));
    setErrorHandler({});
    // Still the single message from before: neither the error x nor the failure of its handler
    // reached the operator.
    EXPECT_EQ(dialogs.messages().size(), 1);
}
