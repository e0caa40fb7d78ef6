#include "library.h"

#include "datamodule.h"
#include "errordialog.h"
#include "errors.h"
#include "handlerguard.h"
#include "librarysettings.h"
#include "sqlquery.h"
#include "telaintegracao.h"

#include <QApplication>
#include <QLoggingCategory>

TF_Erro* F_Erro = nullptr;

namespace {
Q_LOGGING_CATEGORY(lcLifecycle, "zorva.lifecycle", QtWarningMsg)

const QString sessionMarker = QStringLiteral("*BDE*");
} // namespace

namespace library {

void load() {
    if (isLoaded() || !QApplication::instance())
        return;
    F_Erro = new TF_Erro;
    DataModule_Library = new TDataModule_Library;
    librarySettings().shortDateFormat = QStringLiteral("dd/MM/yyyy");
}

bool isLoaded() {
    return F_Erro && DataModule_Library;
}

QStringList readSessionParameters(TDatabase& database) {
    // Only names that begin with the literal "*BDE*", in any backend's LIKE rules.
    const QString rowsOfInterest = QStringLiteral("SUBSTR(name, 1, 5) = '*BDE*'");
    SqlQuery select(database);
    select.exec(
        QStringLiteral("SELECT * FROM zorva.zorva_session WHERE %1 ORDER BY n_value").arg(rowsOfInterest));
    QStringList lines;
    while (select.next()) {
        QString name = select.value(QStringLiteral("name")).toString();
        name.remove(sessionMarker, Qt::CaseSensitive);
        lines.append(name + u'=' + select.value(QStringLiteral("c_value")).toString());
    }
    select.finish();
    SqlQuery remove(database);
    remove.exec(QStringLiteral("DELETE FROM zorva.zorva_session WHERE %1").arg(rowsOfInterest));
    return lines;
}

int languageFrom(const QStringList& parameters) {
    for (const QString& line : parameters) {
        if (line.startsWith(QLatin1String("LANGUAGE="), Qt::CaseInsensitive)) {
            bool ok = false;
            const int language = line.mid(9).trimmed().toInt(&ok);
            return ok ? language : 1;
        }
    }
    return 1;
}

void DBSync(QSqlDatabase* host) {
    load();
    if (!isLoaded())
        throw Error(QStringLiteral("A biblioteca precisa da aplicação do sistema para trabalhar."));
    setErrorHandler([](const std::exception& error) { F_Erro->Translate(nullptr, error); });

    TDatabase& database = DataModule_Library->Database1;
    database.close();
    if (!host)
        throw DatabaseError(QStringLiteral("A conexão do sistema não foi informada."));
    database.adopt(*host);
    const QStringList parameters = readSessionParameters(database);
    // The parameter list changes only while no connection is held.
    database.release();
    database.setParams(parameters);
    database.adopt(*host);

    const int language = languageFrom(parameters);
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language);
    QStringList names;
    for (const QString& line : parameters)
        names.append(line.section(u'=', 0, 0));
    qCDebug(lcLifecycle).noquote() << "DBSync: parâmetros [" + names.join(QStringLiteral(", ")) + "], idioma"
                                   << DataModule_Library->siLangDispatcher_Main.activeLanguage()
                                   << ", empresa padrão" << database.param(QStringLiteral("DEFAULT COMPANY"));
}

void abreTela(bool modal) {
    if (!isLoaded())
        throw Error(QStringLiteral("A biblioteca não foi iniciada: DBSync não foi chamado."));
    guarded([modal] { abreTelaIntegracao(modal); });
}

void LibExit() {
    liberaTelasIntegracao();
    setErrorHandler({});
    TF_Erro* erro = F_Erro;
    F_Erro = nullptr;
    delete erro;
    TDataModule_Library* module = DataModule_Library;
    DataModule_Library = nullptr;
    delete module;
    qCDebug(lcLifecycle) << "LibExit: objetos da biblioteca liberados";
}

} // namespace library
