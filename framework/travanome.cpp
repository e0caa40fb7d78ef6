#include "travanome.h"

#include "database.h"
#include "sqlquery.h"

void travaNome(TDatabase& database, const QString& nome) {
    const QString sql = database.dialect().lockName(QStringLiteral(":NOME"));
    if (sql.isEmpty())
        return;
    SqlQuery trava(database);
    trava.prepare(sql);
    trava.bind(QStringLiteral("NOME"), nome);
    trava.exec();
}
