#include "listasin.h"

#include <algorithm>

QStringList listasIn(QList<qlonglong> numeros) {
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    QStringList listas;
    for (qsizetype inicio = 0; inicio < numeros.size(); inicio += 500) {
        QStringList lista;
        for (qsizetype i = inicio; i < std::min(numeros.size(), inicio + 500); ++i)
            lista << QString::number(numeros[i]);
        listas << u'(' + lista.join(u',') + u')';
    }
    return listas;
}
