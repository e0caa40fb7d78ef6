#pragma once

#include <QList>
#include <QString>

// One registration (infCad) of a state registry answer.
struct RegistryRegistration {
    QString ie;
    QString cnpj;
    QString uf;
    // "1" enabled, "0" not.
    QString cSit = QStringLiteral("1");
    QString xNome;
    QString xFant;
    QString xRegApur;
    QString cnae;
    // Without it the registration has no "ender" part.
    bool hasAddress = true;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    QString cMun;
    QString xMun;
    QString cep;
};

// A state registry answer (retConsCad) as the relay passes it on when asked with "encode: true": the
// free texts with markup and every non-ASCII character written as references ("&amp;", "&#231;").
QString registryAnswer(const QString& cStat, const QString& xMotivo, const QString& uf, const QString& cnpj,
                       const QList<RegistryRegistration>& registrations);

// One enabled registration for a CNPJ, with made-up data.
RegistryRegistration enabledRegistration(const QString& cnpj, const QString& uf);
