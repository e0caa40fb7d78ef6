// The library's entry points, called by the host on its user-interface thread.
#include "library.h"

#include "errors.h"

#include <QApplication>
#include <cstdio>

#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Nothing may escape into the host, whose calling convention knows no C++ exceptions: a failure is
// reported on the host's error output.
template <typename F> void boundary(const char* entry, F&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", entry, qPrintable(errorText(error)));
    }
}

// Runs the start block when the library is loaded into a process that already has its application.
struct LoadTime {
    LoadTime() { library::load(); }
} loadTime;

} // namespace

ZORVA_EXPORT void DBSync(void*, QSqlDatabase* host, void*) {
    boundary("DBSync", [&] { library::DBSync(host); });
}

ZORVA_EXPORT void Ex_F_IntegracaoPedidosRoteirizacao(void*, unsigned char modal) {
    boundary("Ex_F_IntegracaoPedidosRoteirizacao", [&] { library::abreTela(modal != 0); });
}

ZORVA_EXPORT void LibExit() {
    boundary("LibExit", [] { library::LibExit(); });
}
