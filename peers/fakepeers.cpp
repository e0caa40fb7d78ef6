// Serves the demo's outside services on 127.0.0.1 until SIGINT or SIGTERM, printing one line per service:
// its name and port. The relay's account comes from ZORVA_RELAY_USER and ZORVA_RELAY_PASSWORD (the demo
// database's account when unset); the routers plan on the fleet of the demo database given by --sqlite.
#include "frotademo.h"
#include "mundodemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char** argv) {
    // Blocked before any server thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serviços externos de demonstração."));
    parser.addHelpOption();
    const QCommandLineOption sqlite(
        QStringLiteral("sqlite"), QStringLiteral("Banco de demonstração (frota)."), QStringLiteral("pasta"));
    const QCommandLineOption visilog(QStringLiteral("visilog"),
                                     QStringLiteral("Pasta de remessa lida pelo roteirizador Visilog."),
                                     QStringLiteral("pasta"));
    parser.addOptions({sqlite, visilog});
    parser.process(app);

    const auto setting = [](const char* name, const char* fallback) {
        const QString value = qEnvironmentVariable(name);
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    MundoDemo::Opcoes opcoes;
    opcoes.usuarioRelay = setting("ZORVA_RELAY_USER", "edoc.demo");
    opcoes.senhaRelay = setting("ZORVA_RELAY_PASSWORD", "senha-demo");
    opcoes.pastaVisilog = parser.value(visilog);
    try {
        if (parser.isSet(sqlite))
            opcoes.frota = frotaDaPasta(parser.value(sqlite));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fake-peers: %s\n", error.what());
        return 1;
    }
    MundoDemo mundo(std::move(opcoes));
    mundo.start();
    std::printf("registry-relay %d\n", mundo.relay().port());
    std::printf("visilog-route-service %d\n", mundo.visilog().port());
    std::printf("monitoring-platform %d\n", mundo.plataforma().port());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    mundo.stop();
    return 0;
}
