// The real plug-in, loaded with dlopen as the host loads it.
#include "hostdatabase.h"
#include "messagecapture.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QSqlQuery>
#include <dlfcn.h>

namespace {

struct Plugin {
    void* handle = dlopen(ZORVA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    void (*dbSync)(void*, QSqlDatabase*,
                   void*) = handle ? reinterpret_cast<decltype(dbSync)>(dlsym(handle, "DBSync")) : nullptr;
    void (*libExit)() = handle ? reinterpret_cast<decltype(libExit)>(dlsym(handle, "LibExit")) : nullptr;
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
