/*
 * Gives company 1 the rows it needs to consult a relay on this machine, then selects it; the
 * setters rewrite those stored settings.
 */
#include "registrytest.h"

void RegistryDatabaseTest::SetUp() {
    LibraryDatabaseTest::SetUp();
    // A skip or fatal failure in the base returns here normally, so it is checked before the
    // database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    // Started first, because the parameter row below stores its port.
    m_relay.start();
    host().exec(
        QStringLiteral(
            "INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'Alfa', '%1')")
            .arg(QString::fromLatin1(cnpjEmpresa)));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, "
                       "EDOC_USUARIO, "
                       "EDOC_SENHA) VALUES (1, '127.0.0.1', '%1', '%2', '%3', '%4')")
            .arg(m_relay.port())
            .arg(QString::fromLatin1(grupo), QString::fromLatin1(usuario), QString::fromLatin1(senha)));
    // 3550308 stands under both SP and RJ, so that code alone matches two rows.
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_FIN.CIDADE (CODIGO_MUNICIPIO_IBGE, UF, DESCRICAO) VALUES "
        "('3550308', 'SP', 'SAO PAULO'), ('3509502', 'SP', 'CAMPINAS'), ('3550308', 'RJ', 'OUTRA')"));
    module().SetEmpresa(1);
}

void RegistryDatabaseTest::setRelayAddress(const QString& host, int port) {
    this->host().exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET EDOC_HOST = '%1', EDOC_PORTA = '%2'")
                          .arg(host)
                          .arg(port));
}

void RegistryDatabaseTest::setRelayPassword(const QString& password) {
    host().exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET EDOC_SENHA = '%1'").arg(password));
}
