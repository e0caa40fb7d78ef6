#pragma once

#include <QString>
#include <QVariant>

class TDatabase;

// The monitoring platform settings. Installations keep them on the parameters of company 1, whatever
// company an operation works for.
struct ParametrosMonitoramento {
    // "P" PathFind, "T" Trafegus, "X" Ravex.
    QString layoutIntegracao;
    QVariant idApiCargaPathFind;
    QVariant idApiCargaTrafegus;
    QVariant codigoPgrPadrao;
    QVariant idApiRavex;
    QString idEmpresaRavex;
    QString idEmbarcadorRavex;

    // The console account of the letter's platform; 0 for another letter or an absent id.
    qint64 idApi() const;
};

// The settings as the parameters of company 1 hold them; all empty when that company has no parameters.
ParametrosMonitoramento leParametrosMonitoramento(TDatabase& database);
