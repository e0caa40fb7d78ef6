// The real plug-in, loaded with dlopen as the host loads it.
#include "hostdatabase.h"
#include "messagecapture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QProcess>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <dlfcn.h>

namespace {

struct Plugin {
    void* handle = dlopen(ZORVA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    void (*dbSync)(void*, QSqlDatabase*,
                   void*) = handle ? reinterpret_cast<decltype(dbSync)>(dlsym(handle, "DBSync")) : nullptr;
    void (*libExit)() = handle ? reinterpret_cast<decltype(libExit)>(dlsym(handle, "LibExit")) : nullptr;
    void (*abreTela)(void*, unsigned char) =
        handle ? reinterpret_cast<decltype(abreTela)>(dlsym(handle, "Ex_F_IntegracaoPedidosRoteirizacao"))
               : nullptr;
    ~Plugin() {
        if (handle)
            dlclose(handle);
    }
};

} // namespace

TEST(Plugin, ExportsOnlyTheEntryPoints) {
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(ZORVA_PLUGIN_PATH)});
    ASSERT_TRUE(nm.waitForFinished());
    QStringList names;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        names.append(line.section(u' ', 2));
    names.sort();
    const QStringList allowed = {QStringLiteral("DBSync"),
                                 QStringLiteral("Ex_F_IntegracaoPedidosRoteirizacao"),
                                 QStringLiteral("LibExit")};
    for (const QString& name : names)
        EXPECT_TRUE(allowed.contains(name)) << name.toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("DBSync")));
    EXPECT_TRUE(names.contains(QStringLiteral("LibExit")));
}

class PluginLifecycle : public DatabaseTest {};
INSTANTIATE_FOR_BOTH_BACKENDS(PluginLifecycle);

TEST_P(PluginLifecycle, SessionRowsAreConsumedAndTheHostKeepsItsConnection) {
    host().exec(QStringLiteral(
        "INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES "
        "('*BDE*LANGUAGE', 'x', 1), ('*BDE*DEFAULT COMPANY', '4', 2), ('HOST ONLY', 'fica', 3)"));
    QLoggingCategory::setFilterRules(QStringLiteral("zorva.lifecycle.debug=true"));
    MessageCapture capture;
    {
        Plugin plugin;
        ASSERT_NE(plugin.handle, nullptr) << dlerror();
        ASSERT_TRUE(plugin.dbSync && plugin.libExit);
        plugin.dbSync(nullptr, &db(), nullptr);
        EXPECT_EQ(host().exec(QStringLiteral("SELECT name FROM zorva.zorva_session")).toString(),
                  QStringLiteral("HOST ONLY"));
        plugin.dbSync(nullptr, &db(), nullptr);
        plugin.libExit();
    }
    QLoggingCategory::setFilterRules(QString());
    // A language that is not a number selects Portuguese; the second DBSync finds nothing new.
    EXPECT_TRUE(capture.contains(
        QStringLiteral("parâmetros [LANGUAGE, DEFAULT COMPANY], idioma 1 , empresa padrão 4")))
        << capture.messages().join(u'\n').toStdString();
    EXPECT_TRUE(capture.contains(QStringLiteral("parâmetros [], idioma 1 , empresa padrão")));

    // Unloaded: the host's connection works and is removed without a "still in use" warning.
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM zorva.zorva_session")).toInt(), 1);
    TearDown();
    EXPECT_FALSE(capture.contains(QStringLiteral("still in use")))
        << capture.messages().join(u'\n').toStdString();
}

// The connection drops between DBSync and the screen: the screen cannot read the server's clock, the error
// dialog says why, and after LibExit and the unload nothing of the library is left to receive the host's
// events (a screen left behind keeps an application-wide event filter into unloaded code).
TEST_P(PluginLifecycle, AScreenThatFailsToOpenLeavesNothingBehindAfterUnload) {
    QSqlDatabase outra = host().openSecondSession();
    {
        Plugin plugin;
        ASSERT_NE(plugin.handle, nullptr) << dlerror();
        ASSERT_TRUE(plugin.dbSync && plugin.libExit && plugin.abreTela);
        plugin.dbSync(nullptr, &db(), nullptr);
        if (GetParam() == TestBackend::PostgreSQL) {
            const QVariant pid = host().exec(QStringLiteral("SELECT pg_backend_pid()"));
            host().exec(outra, QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.toInt()));
        } else {
            db().close();
        }
        // The error dialog is modal: answer it as an operator would.
        int fechados = 0;
        QTimer fecha;
        QObject::connect(&fecha, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                ++fechados;
            }
        });
        fecha.start(20);
        plugin.abreTela(nullptr, 1);
        fecha.stop();
        EXPECT_GE(fechados, 1);
        plugin.libExit();
    }
    QWidget janela;
    janela.show();
    for (int vez = 0; vez < 20; ++vez) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&janela, &tecla);
        QApplication::processEvents();
    }
    EXPECT_TRUE(janela.isVisible());
}

// A failed DBSync reaches the operator through the error dialog and the host's log as "DBSync: ...".
TEST_P(PluginLifecycle, AFailedDBSyncIsShownAndLogged) {
    db().close();
    MessageCapture capture;
    int dialogos = 0;
    {
        Plugin plugin;
        ASSERT_NE(plugin.handle, nullptr) << dlerror();
        QTimer fecha;
        QObject::connect(&fecha, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                ++dialogos;
            }
        });
        fecha.start(20);
        plugin.dbSync(nullptr, &db(), nullptr);
        fecha.stop();
        plugin.libExit();
    }
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(capture.contains(QStringLiteral("DBSync: "))) << capture.messages().join(u'\n').toStdString();
}
