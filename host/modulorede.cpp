#include "modulorede.h"

#include <QNetworkAccessManager>
#include <QtGlobal>
#include <dlfcn.h>

void mantemModuloDeRede() {
    // The module is found through an object of its own, whatever its file is called here.
    Dl_info modulo{};
    if (dladdr(&QNetworkAccessManager::staticMetaObject, &modulo) == 0 || !modulo.dli_fname) {
        qWarning("O módulo de rede do Qt não foi encontrado entre as bibliotecas carregadas.");
        return;
    }
    // Already loaded as a dependency of the library: this only marks it never to be unloaded.
    if (!dlopen(modulo.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
        qWarning("O módulo de rede do Qt não pôde ficar carregado: %s", dlerror());
}
