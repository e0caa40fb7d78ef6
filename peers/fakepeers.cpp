// Serves the fake outside services on 127.0.0.1 until SIGINT or SIGTERM, printing one line per service:
// its name and port. The relay's account comes from ZORVA_RELAY_USER and ZORVA_RELAY_PASSWORD.
#include "plataformamonitoramento.h"
#include "registryrelay.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main() {
    // Blocked before any server thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const auto setting = [](const char* name, const char* fallback) {
        const QString value = qEnvironmentVariable(name);
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    RegistryRelay relay(setting("ZORVA_RELAY_USER", "edoc"), setting("ZORVA_RELAY_PASSWORD", "edoc"));
    relay.start();
    std::printf("registry-relay %d\n", relay.port());
    PlataformaMonitoramento monitoramento;
    monitoramento.start();
    std::printf("monitoring-platform %d\n", monitoramento.port());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    monitoramento.stop();
    relay.stop();
    return 0;
}
