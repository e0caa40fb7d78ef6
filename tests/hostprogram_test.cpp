// The host program end to end: it loads the real plug-in with dlopen and opens the screen.
#include "demodata.h"
#include "demopeers.h"
#include "hostdatabase.h"
#include "registryrelay.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct HostRun {
    int exitCode;
    QString output;
};

HostRun runHost(const QStringList& arguments) {
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(QStringLiteral(ZORVA_HOST_PATH), arguments);
    if (!host.waitForFinished(120000)) {
        host.kill();
        return {-1, QStringLiteral("timed out")};
    }
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -2,
            QString::fromUtf8(host.readAll())};
}

} // namespace

class HostProgram : public DatabaseTest {};
INSTANTIATE_FOR_BOTH_BACKENDS(HostProgram);

TEST_P(HostProgram, OpensTheScreenSearchesAndLeavesAPicture) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("tela.png"));
    QStringList arguments = {QStringLiteral("--create"),
                             QStringLiteral("--demo-orders"),
                             QStringLiteral("200"),
                             QStringLiteral("--company"),
                             QStringLiteral("3"),
                             QStringLiteral("--screenshot"),
                             picture,
                             QStringLiteral("--click"),
                             QStringLiteral("B_Localizar")};
    if (GetParam() == TestBackend::SQLite) {
        arguments << QStringLiteral("--sqlite") << dir.filePath(QStringLiteral("banco"));
    } else {
        arguments
            << QStringLiteral("--pg")
            << QStringLiteral("%1 dbname=%2").arg(qEnvironmentVariable("ZORVA_TEST_PG"), db().databaseName());
        db().close();
    }
    const HostRun run = runHost(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QImage image(picture);
    EXPECT_FALSE(image.isNull()) << run.output.toStdString();
    EXPECT_GT(image.width(), 400);
    EXPECT_FALSE(run.output.contains(QStringLiteral("still in use"))) << run.output.toStdString();
}

// The ERP goes on after the library: a registry consult during "Gerar" (the first request of the library
// through Qt's network module, which the host itself does not use), LibExit, the unload, the host's events
// and the end of its application object, and the host ends normally.
TEST_P(HostProgram, EndsNormallyAfterARegistryConsultDuringGerar) {
    RegistryRelay relay(QStringLiteral("edoc.demo"), QStringLiteral("senha-demo"));
    relay.start();
    QTemporaryDir dir;
    hostdb::generateDemoData(db(), {.orders = 200});
    hostdb::pointDemoAtPeers(db(), {.relayPort = relay.port(),
                                    .platformUrl = {},
                                    .exportRoot = dir.filePath(QStringLiteral("remessa"))});
    QStringList arguments = host().processArguments();
    arguments << QStringLiteral("--company") << QStringLiteral("1") << QStringLiteral("--modeless")
              << QStringLiteral("--close-dialogs") << QStringLiteral("--screenshot")
              << dir.filePath(QStringLiteral("tela.png"));
    for (const char* botao : {"B_Localizar", "b_SelecionarTodos", "B_Gerar"})
        arguments << QStringLiteral("--click") << QString::fromLatin1(botao);
    if (GetParam() == TestBackend::PostgreSQL)
        db().close();
    const HostRun run = runHost(arguments);
    EXPECT_GT(relay.requestCount(), 0) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

TEST(HostProgramFailures, OneClearLineAndANonZeroExit) {
    QTemporaryDir dir;
    const HostRun missingLibrary =
        runHost({QStringLiteral("--sqlite"), dir.filePath(QStringLiteral("b")), QStringLiteral("--create"),
                 QStringLiteral("--demo-orders"), QStringLiteral("10"), QStringLiteral("--library"),
                 dir.filePath(QStringLiteral("nada.so"))});
    EXPECT_EQ(missingLibrary.exitCode, 1);
    EXPECT_TRUE(
        missingLibrary.output.contains(QStringLiteral("host: não foi possível carregar a biblioteca")))
        << missingLibrary.output.toStdString();

    const HostRun missingDatabase =
        runHost({QStringLiteral("--sqlite"), dir.filePath(QStringLiteral("nao-existe"))});
    EXPECT_EQ(missingDatabase.exitCode, 1);
    EXPECT_TRUE(missingDatabase.output.contains(QStringLiteral("host: não há banco de dados em")))
        << missingDatabase.output.toStdString();
}

// A DBSync that fails is not one line lost in the output: the library reports it, and the host stops
// with its own line and a non-zero exit instead of going on with a connection never synchronised.
TEST(HostProgramFailures, AFailedDBSyncStopsTheHost) {
    HostDatabase banco(TestBackend::SQLite);
    ASSERT_TRUE(banco.available());
    banco.exec(QStringLiteral("CREATE TRIGGER ZORVA.TRAVA_SESSAO BEFORE DELETE ON ZORVA_SESSION_SESSAO "
                              "BEGIN SELECT RAISE(ABORT, 'sessão travada'); END"));
    const QString pasta = QFileInfo(banco.db().databaseName()).path();
    const HostRun run = runHost({QStringLiteral("--sqlite"), pasta});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("host: DBSync falhou:"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("sessão travada"))) << run.output.toStdString();
}
