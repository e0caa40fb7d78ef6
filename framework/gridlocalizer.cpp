#include "gridlocalizer.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

void GridLocalizer::loadFrom(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    int section = -1;
    QHash<QString, QString> texts;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            ++section;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (section == 1 && equals > 0)
            texts.insert(line.left(equals).trimmed(), line.mid(equals + 1));
    }
    m_texts = std::move(texts);
    m_active = section >= 1;
}

QString GridLocalizer::text(const QString& key, const QString& builtIn) const {
    return m_active ? m_texts.value(key, builtIn) : builtIn;
}
