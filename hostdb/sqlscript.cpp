#include "sqlscript.h"

#include "hostdb.h"

#include <QFile>

static void initResources() {
    Q_INIT_RESOURCE(hostdb);
}

namespace hostdb {

QStringList splitScript(const QString& script) {
    QStringList statements;
    QStringList current;
    for (const QString& line : script.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed == u"/") {
            const QString statement = current.join(u'\n').trimmed();
            if (!statement.isEmpty())
                statements.append(statement);
            current.clear();
        } else if (!trimmed.startsWith(u"--") || !current.isEmpty()) {
            if (!trimmed.startsWith(u"--"))
                current.append(line);
        }
    }
    if (!current.join(QString()).trimmed().isEmpty())
        throw Failure("script ends without \"/\" after its last statement");
    return statements;
}

QString readScript(const QString& name) {
    initResources();
    QFile file(QStringLiteral(":/hostdb/sql/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure("missing schema script " + name.toStdString());
    return QString::fromUtf8(file.readAll());
}

} // namespace hostdb
