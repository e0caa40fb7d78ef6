#include "tagsxml.h"

bool FindString(const QString& substring, const QString& text) {
    return text.contains(substring);
}

QString GetValueTag(const QString& tag, const QString& xml) {
    const QString opening = u'<' + tag + u'>';
    const qsizetype start = xml.indexOf(opening);
    const qsizetype end = xml.indexOf(QStringLiteral("</") + tag + u'>');
    if (start < 0 || end < 0)
        return {};
    const qsizetype from = start + opening.size();
    return end > from ? xml.mid(from, end - from) : QString();
}

QStringList elementos(const QString& tag, const QString& xml) {
    const QString opening = u'<' + tag + u'>';
    const QString closing = QStringLiteral("</") + tag + u'>';
    QStringList found;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = xml.indexOf(opening, from);
        if (start < 0)
            break;
        const qsizetype end = xml.indexOf(closing, start + opening.size());
        if (end < 0)
            break;
        found.append(xml.mid(start + opening.size(), end - start - opening.size()));
        from = end + closing.size();
    }
    return found;
}
