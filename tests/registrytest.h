#pragma once

#include "librarydatabase.h"
#include "registryrelay.h"

// A library database test with the fake registry relay running and company 1 (the session's company)
// set up to consult it; ZORVA_FIN.CIDADE knows São Paulo and Campinas.
class RegistryDatabaseTest : public LibraryDatabaseTest {
protected:
    static constexpr const char* cnpjEmpresa = "11222333000181";
    static constexpr const char* grupo = "7";
    static constexpr const char* usuario = "edoc";
    static constexpr const char* senha = "s3nh@-Secreta";

    void SetUp() override;

    // Points the company's relay settings at another host text and port.
    void setRelayAddress(const QString& host, int port);
    void setRelayPassword(const QString& password);
    int count(const QString& sql) { return host().exec(sql).toInt(); }

    RegistryRelay m_relay{QString::fromLatin1(usuario), QString::fromLatin1(senha)};
};
