// An operator's workstation for the crash tests: opens the integration screen on a host database for
// one company, ticks every pending order and presses "&Gerar", answering Yes. The tests kill it at named
// moments (ZORVA_PONTO_DE_FALHA) and look at what it left.
//   processo_remessa (--sqlite FOLDER | --pg "host=... dbname=...") --empresa N
#include "datamodule.h"
#include "handlerguard.h"
#include "hostdb.h"
#include "scripteddialogs.h"
#include "telaintegracao.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSqlError>
#include <QToolButton>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("folder"),
                                    QStringLiteral("pasta"));
    const QCommandLineOption postgres(QStringLiteral("pg"), QStringLiteral("connection"),
                                      QStringLiteral("conexao"));
    const QCommandLineOption empresa(QStringLiteral("empresa"), QStringLiteral("company"),
                                     QStringLiteral("n"));
    parser.addOptions({sqlite, postgres, empresa});
    parser.process(app);

    int falhas = 0;
    {
        QSqlDatabase db;
        if (parser.isSet(sqlite)) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("processo"));
            hostdb::openSqliteFolder(db, parser.value(sqlite));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("processo"));
            hostdb::applyConnectionString(db, parser.value(postgres));
            if (!db.open()) {
                std::fprintf(stderr, "processo_remessa: %s\n", qPrintable(db.lastError().text()));
                return 2;
            }
        }
        TDataModule_Library modulo;
        DataModule_Library = &modulo;
        modulo.Database1.adopt(db);
        ScriptedDialogs dialogos;
        dialogos.answer(Dialogs::Answer::Yes);
        setErrorHandler([&](const std::exception& erro) {
            std::fprintf(stderr, "processo_remessa: %s\n", erro.what());
            ++falhas;
        });
        modulo.SetEmpresa(parser.value(empresa).toInt());
        {
            TF_IntegracaoPedidosRoteirizacao tela;
            tela.FormCreate();
            tela.show();
            tela.B_Localizar->click();
            tela.findChild<QToolButton*>(QStringLiteral("b_SelecionarTodos"))->click();
            tela.B_Gerar->click();
        }
        for (const ScriptedDialogs::Message& mensagem : dialogos.messages())
            std::printf("%s\n", qPrintable(mensagem.text));
        setErrorHandler({});
        DataModule_Library = nullptr;
        modulo.Database1.release();
        hostdb::closeDatabase(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("processo"));
    return falhas == 0 ? 0 : 1;
}
