// The library's entry points, called by the host on its user-interface thread.
#include "exports.h"

#include "library.h"

#include "errors.h"
#include "modulorede.h"

#include <QApplication>

namespace {

// Nothing may escape into the host, whose calling convention knows no C++ exceptions: a failure is
// reported as a critical message of the application's log (the host's error output unless the host takes
// the messages itself), and when the operator must know, through the error dialog as well.
enum class Aviso { SoRegistro, Dialogo };
template <typename F> void boundary(const char* entry, Aviso aviso, F&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        qCritical("%s: %s", entry, qPrintable(errorText(error)));
        if (aviso == Aviso::Dialogo)
            library::mostraErro(error);
    }
}

// Runs the start block when the library is loaded into a process that already has its application; Qt's
// network module, loaded with the library, stays when the library goes.
struct LoadTime {
    LoadTime() {
        mantemModuloDeRede();
        library::load();
    }
} loadTime;

} // namespace

ZORVA_EXPORT void DBSync(void*, QSqlDatabase* host, void*) {
    // The host goes on with a connection that was never synchronised unless the operator is told.
    boundary("DBSync", Aviso::Dialogo, [&] { library::DBSync(host); });
}

ZORVA_EXPORT void Ex_F_IntegracaoPedidosRoteirizacao(void*, unsigned char modal) {
    boundary("Ex_F_IntegracaoPedidosRoteirizacao", Aviso::SoRegistro, [&] { library::abreTela(modal != 0); });
}

ZORVA_EXPORT void LibExit() {
    boundary("LibExit", Aviso::SoRegistro, [] { library::LibExit(); });
}
