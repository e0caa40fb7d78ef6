#include "library.h"

#include "datamodule.h"
#include "errordialog.h"
#include "errors.h"
#include "estadobiblioteca.h"
#include "handlerguard.h"
#include "librarysettings.h"
#include "sqlquery.h"

#include <QApplication>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcLifecycle, "zorva.lifecycle", QtWarningMsg)

const QString sessionMarker = QStringLiteral("*BDE*");

// The plug-in's state between the host's calls.
std::unique_ptr<EstadoBiblioteca> estado;
} // namespace

namespace library {

void load() {
    if (isLoaded() || !QApplication::instance())
        return;
    estado = std::make_unique<EstadoBiblioteca>();
    librarySettings().shortDateFormat = QStringLiteral("dd/MM/yyyy");
}

bool isLoaded() {
    return estado != nullptr;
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
    TF_Erro& erro = estado->erro();
    setErrorHandler([&erro](const std::exception& error) { erro.Translate(nullptr, error); });

    TDataModule_Library& dados = estado->dados();
    TDatabase& database = dados.Database1;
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
    dados.siLangDispatcher_Main.setActiveLanguage(language);
    QStringList names;
    for (const QString& line : parameters)
        names.append(line.section(u'=', 0, 0));
    qCDebug(lcLifecycle).noquote() << "DBSync: parâmetros [" + names.join(QStringLiteral(", ")) + "], idioma"
                                   << dados.siLangDispatcher_Main.activeLanguage() << ", empresa padrão"
                                   << database.param(QStringLiteral("DEFAULT COMPANY"));
}

void mostraErro(const std::exception& error) {
    if (isLoaded())
        guarded([&] { estado->erro().Translate(nullptr, error); });
}

void abreTela(bool modal) {
    if (!isLoaded())
        throw Error(QStringLiteral("A biblioteca não foi iniciada: DBSync não foi chamado."));
    guarded([modal] { estado->abreTelaIntegracao(modal); });
}

void LibExit() {
    estado.reset();
    qCDebug(lcLifecycle) << "LibExit: objetos da biblioteca liberados";
}

} // namespace library
