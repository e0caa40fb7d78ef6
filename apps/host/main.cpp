// The host program: opens (or creates) the host database, writes the user's session rows, loads the
// plug-in and calls its entry points as the ERP does.
#include "demodata.h"
#include "hostdb.h"
#include "hostsession.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>
#include <optional>

namespace {

// Thrown inside main's try block and caught there as std::exception, which prints the text after
// "host: " and makes the exit status 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using DBSyncFunction = void (*)(void*, QSqlDatabase*, void*);
using LibExitFunction = void (*)();
using ScreenFunction = void (*)(void*, unsigned char);

// The same name registers the connection for either driver and removes it at the end of main, so
// the three uses have to agree.
const QString connectionName = QStringLiteral("host");

QString defaultFolder() {
    // build/apps/host/host → <project>/var/demo
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../../var/demo"));
}

// From build/apps/host this climbs two levels to build and then enters host, giving
// build/host/libintegracao_roteirizacao.so. Like defaultFolder, it asks Qt for the application's
// directory, so it can be called only after main has built the QApplication.
QString defaultLibrary() {
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../../host/libintegracao_roteirizacao.so"));
}

// The library reports a failed entry point as a critical message "Entry: text"; the host keeps the last
// one of DBSync to stop on it.
QString falhaDBSync;
// Filled by main with what qInstallMessageHandler returns; registraMensagem calls through it, so
// the recorder must not stay installed without it.
QtMessageHandler handlerAnterior = nullptr;

void registraMensagem(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The prefix is 8 characters long, so mid(8) keeps just the text: "DBSync: sem tabela" becomes
    // "sem tabela". A later match overwrites an earlier one.
    if (type == QtCriticalMsg && message.startsWith(QLatin1String("DBSync: ")))
        falhaDBSync = message.mid(8);
    // Every message is still passed on, so recording a failure does not hide it from the normal
    // log output.
    handlerAnterior(type, context, message);
}

// Without a display nobody can answer a dialog: while DBSync runs (and, when asked, while the screen is
// open), one that opens is closed again.
class FechaDialogos final {
public:
    FechaDialogos() {
        // On any platform other than offscreen the timer is not started and the object does
        // nothing, leaving dialogs to the user.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            return;
        // The timer fires inside the event loop that a modal dialog runs, which is how a blocked
        // call gets released. The connection ends with m_timer, so closing stops as soon as this
        // object leaves its scope.
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            // Only the active modal window is closed per tick; with one dialog on top of another,
            // the lower one waits for a later tick.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_timer.start(50);
    }

private:
    QTimer m_timer;
};

// dlsym gives null for a name the library does not export. That null comes back as a null function
// pointer, so the caller has to test it before the call.
template <typename T> T symbol(void* handle, const char* name) {
    return reinterpret_cast<T>(dlsym(handle, name));
}

// Saves a picture of the first window the library shows, once it has painted, then closes it.
void scheduleScreenshot(const QString& path, const QStringList& clicks, int delayMs) {
    // Owned by qApp, the timer outlives this function. It has to, because it fires later, while
    // the screen's event loop is running.
    auto* timer = new QTimer(qApp);
    timer->setInterval(delayMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path, clicks] {
        // If no window is visible yet, the loop ends without stopping the timer and the next tick
        // tries again after another delayMs.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->inherits("QMenu"))
                continue;
            // Clicks run in the order given on the command line, and a name not found in this
            // window is skipped. The call goes by method name, so it works on widgets with an
            // invokable "click", such as buttons.
            for (const QString& name : clicks) {
                if (auto* target = window->findChild<QWidget*>(name))
                    QMetaObject::invokeMethod(target, "click");
                // Lets the effects of one click arrive before the next control is looked up, since
                // it may exist only because of that click.
                QCoreApplication::processEvents();
            }
            window->repaint();
            if (!window->grab().save(path))
                std::fprintf(stderr, "host: não foi possível gravar %s\n", qPrintable(path));
            else
                std::printf("host: imagem da tela gravada em %s\n", qPrintable(path));
            // Stopped before the window closes, so no further tick can photograph a second window.
            timer->stop();
            window->close();
            return;
        }
    });
    timer->start();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("host"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Carrega a biblioteca de integração e abre a tela de roteirização."));
    parser.addHelpOption();
    const QCommandLineOption sqlite(QStringLiteral("sqlite"),
                                    QStringLiteral("Pasta do banco SQLite (padrão: var/demo)."),
                                    QStringLiteral("pasta"));
    const QCommandLineOption postgres(QStringLiteral("pg"),
                                      QStringLiteral("Conexão PostgreSQL (\"host=... dbname=...\")."),
                                      QStringLiteral("conexao"));
    const QCommandLineOption create(QStringLiteral("create"),
                                    QStringLiteral("Cria o banco com dados de demonstração."));
    const QCommandLineOption orders(QStringLiteral("demo-orders"),
                                    QStringLiteral("Pedidos dos dados de demonstração."), QStringLiteral("n"),
                                    QStringLiteral("2000"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Empresa da sessão."),
                                     QStringLiteral("codigo"), QStringLiteral("3"));
    const QCommandLineOption language(QStringLiteral("language"), QStringLiteral("Idioma (1 a 3)."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    // Not "--session": QApplication takes that one for itself.
    const QCommandLineOption session(QStringLiteral("param"), QStringLiteral("Parâmetro de sessão a mais."),
                                     QStringLiteral("NOME=valor"));
    const QCommandLineOption library(QStringLiteral("library"), QStringLiteral("Caminho da biblioteca."),
                                     QStringLiteral("arquivo"));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("Abre a tela sem ser modal."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Grava a imagem da primeira janela e a fecha."),
                                        QStringLiteral("arquivo.png"));
    const QCommandLineOption click(QStringLiteral("click"),
                                   QStringLiteral("Clica neste controle antes da imagem."),
                                   QStringLiteral("objectName"));
    const QCommandLineOption delay(QStringLiteral("screenshot-delay"),
                                   QStringLiteral("Espera antes da imagem (ms)."), QStringLiteral("ms"),
                                   QStringLiteral("800"));
    const QCommandLineOption closeDialogs(
        QStringLiteral("close-dialogs"),
        QStringLiteral("Sem tela, fecha cada diálogo que os cliques abrirem (use com --modeless)."));
    parser.addOptions({sqlite, postgres, create, orders, company, language, session, library, modeless,
                       screenshot, click, delay, closeDialogs});
    parser.process(app);

    void* handle = nullptr;
    int status = 0;
    try {
        // Declared inside the try block so that this handle is gone before removeDatabase runs
        // below; Qt warns about a connection that is still in use.
        QSqlDatabase db;
        if (parser.isSet(postgres)) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
            hostdb::applyConnectionString(db, parser.value(postgres));
            if (!db.open())
                throw Failure(db.lastError().text().toStdString());
            // Read before the migration, which brings the schema up and would hide that the
            // database was new. Demo data therefore goes in only when the version was 0 and
            // --create was given.
            const bool empty = hostdb::schemaVersion(db) == 0;
            hostdb::migratePostgres(db);
            if (empty && parser.isSet(create))
                hostdb::generateDemoData(db, {.orders = parser.value(orders).toInt()});
        } else {
            const QString folder = parser.isSet(sqlite) ? parser.value(sqlite) : defaultFolder();
            const bool missing = !QFileInfo::exists(QDir(folder).filePath(QStringLiteral("ZORVA.db")));
            // An existing ZORVA.db is not filled again. A missing one is created without asking in
            // the default folder, but a folder named with --sqlite also needs --create.
            const bool makeIt = missing && (parser.isSet(create) || !parser.isSet(sqlite));
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            hostdb::openSqliteFolder(db, folder, {.create = makeIt});
            if (makeIt) {
                const auto summary = hostdb::generateDemoData(db, {.orders = parser.value(orders).toInt()});
                std::printf("host: banco de demonstração criado em %s (%s)\n", qPrintable(folder),
                            qPrintable(summary.describe()));
            }
        }

        QList<std::pair<QString, QString>> rows = {
            {QStringLiteral("LANGUAGE"), parser.value(language)},
            {QStringLiteral("DEFAULT COMPANY"), parser.value(company)}};
        // Splits at the first equals sign only: "A=B=C" gives the name "A" and the value "B=C".
        // Without a sign the value is empty.
        for (const QString& extra : parser.values(session))
            rows.append({extra.section(u'=', 0, 0), extra.section(u'=', 1)});
        hostdb::writeSessionRows(db, rows);
        hostdb::setSessionCompany(db, parser.value(company).toInt());

        const QString libraryPath = parser.isSet(library) ? parser.value(library) : defaultLibrary();
        // RTLD_NOW resolves all the library's symbols here, so a missing one fails at load and not
        // in the middle of a call. RTLD_LOCAL keeps its symbols from resolving those of libraries
        // loaded later.
        handle = dlopen(libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw Failure(std::string("não foi possível carregar a biblioteca: ") + dlerror());
        const auto dbSync = symbol<DBSyncFunction>(handle, "DBSync");
        const auto libExit = symbol<LibExitFunction>(handle, "LibExit");
        if (!dbSync || !libExit)
            throw Failure("a biblioteca não exporta DBSync e LibExit");
        // Unlike the two entry points above, the screen may be absent: DBSync still runs and the
        // program ends with status 3.
        const auto screen = symbol<ScreenFunction>(handle, "Ex_F_IntegracaoPedidosRoteirizacao");

        {
            // The inner block ends the dialog closer together with DBSync, so it does not touch
            // the dialogs of the screen opened later.
            const FechaDialogos fecha;
            falhaDBSync.clear();
            handlerAnterior = qInstallMessageHandler(registraMensagem);
            dbSync(nullptr, &db, nullptr);
            // Put back right after the call, so falhaDBSync can hold only messages logged while
            // DBSync ran.
            qInstallMessageHandler(handlerAnterior);
        }
        // The library is shut down before the exception leaves, in the same order as on the normal
        // path. The text can still be read after dlclose because mid made the host its own copy.
        if (!falhaDBSync.isEmpty()) {
            libExit();
            dlclose(handle);
            handle = nullptr;
            hostdb::closeDatabase(db);
            throw Failure("DBSync falhou: " + falhaDBSync.toStdString());
        }
        if (!screen) {
            std::fprintf(stderr,
                         "host: a biblioteca não oferece a tela Ex_F_IntegracaoPedidosRoteirizacao\n");
            status = 3;
        } else {
            // Lives until the end of this branch, so with --close-dialogs it covers both the
            // screen call and the event loop of a modeless screen.
            std::optional<FechaDialogos> fechaDialogos;
            if (parser.isSet(closeDialogs))
                fechaDialogos.emplace();
            // Scheduled before the screen opens, because a modal call returns only after its
            // window has closed; the timer then fires within that window's loop.
            if (parser.isSet(screenshot))
                scheduleScreenshot(parser.value(screenshot), parser.values(click),
                                   parser.value(delay).toInt());
            screen(nullptr, parser.isSet(modeless) ? 0 : 1);
            // A modeless screen returns at once, so the host runs the loop itself; by default Qt
            // leaves it when the last window closes.
            if (parser.isSet(modeless))
                app.exec();
        }
        // LibExit runs while the code is still mapped; after dlclose, libExit, dbSync and screen
        // point at nothing usable.
        libExit();
        if (dlclose(handle) != 0)
            throw Failure(std::string("não foi possível descarregar a biblioteca: ") + dlerror());
        handle = nullptr;
        // The ERP goes on after the unload: nothing the library left queued may run into its unmapped code.
        QCoreApplication::processEvents();
        // processEvents does not handle deferred deletions outside a running event loop, so they
        // are sent explicitly; the null receiver means every object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        hostdb::closeDatabase(db);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "host: %s\n", error.what());
        status = 1;
    }
    QSqlDatabase::removeDatabase(connectionName);
    return status;
}
