#include "datamodule.h"

#include "errors.h"
#include "librarysettings.h"
#include "sqlquery.h"

#include <QCoreApplication>
#include <QDir>

TDataModule_Library* DataModule_Library = nullptr;

TDatabase& Database1() {
    if (!DataModule_Library)
        throw Error(QStringLiteral("O módulo de dados da biblioteca não existe."));
    return DataModule_Library->Database1;
}

TDataModule_Library::TDataModule_Library() {
    Database1.afterConnect = [this](TDatabase& database) { Database1AfterConnect(database); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    Database1.close();
}

void TDataModule_Library::DataModuleCreate() {
    if (QCoreApplication::instance())
        cxLocalizer.loadFrom(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini")));
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa) {
    SqlQuery query(Database1);
    query.prepare(Database1.dialect().callProcedure(QStringLiteral("ZORVA.PKG_ZORVA.SET_EMPRESA"),
                                                    QStringLiteral(":empresa")));
    query.bind(QStringLiteral("empresa"), codigoEmpresa);
    query.exec();
}

void TDataModule_Library::Database1AfterConnect(TDatabase& database) {
    const SqlDialect& dialect = database.dialect();
    if (!dialect.isSqlite()) {
        // The role's password is the role's own business on PostgreSQL: the connecting user must be a
        // member of it, so only the role's name is needed here.
        const QString role = deploymentSetting(QStringLiteral("ROLE_NAME"), QStringLiteral("ZORVA_USER"));
        requirePlainIdentifier(role, false);
        SqlQuery setRole(database);
        setRole.exec(QStringLiteral("SET ROLE ") + role);
    }
    SqlQuery nls(database);
    nls.exec(dialect.callProcedure(QStringLiteral("ZORVA.SET_NLS_PARAMETERS")));

    bool ok = false;
    double company = database.param(QStringLiteral("DEFAULT COMPANY"))
                         .trimmed()
                         .replace(librarySettings().decimalSeparator, u'.')
                         .toDouble(&ok);
    if (!ok)
        company = 1;
    SqlQuery setCompany(database);
    setCompany.prepare(
        dialect.callProcedure(QStringLiteral("ZORVA.PKG_ZORVA.SET_EMPRESA"), QStringLiteral(":empresa")));
    setCompany.bind(QStringLiteral("empresa"), company);
    setCompany.exec();
}
