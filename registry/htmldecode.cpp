#include "htmldecode.h"

#include <QHash>
#include <QStringList>

namespace {

// The longest name between "&" and ";" taken for a reference: the entities are shorter, and "#x10FFFF"
// leaves room for a few leading zeros.
constexpr qsizetype longestReference = 16;

// The Latin-1 entities, code points 160 to 255 in order.
const char* const latin1Entities =
    "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg plusmn sup2 "
    "sup3 acute micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest Agrave Aacute Acirc "
    "Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde Ograve "
    "Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN szlig agrave aacute acirc "
    "atilde auml aring aelig ccedil egrave eacute ecirc euml igrave iacute icirc iuml eth ntilde ograve "
    "oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml yacute thorn yuml";

const QHash<QString, char32_t>& namedEntities() {
    static const QHash<QString, char32_t> entities = [] {
        QHash<QString, char32_t> table{
            {QStringLiteral("amp"), U'&'},  {QStringLiteral("lt"), U'<'},    {QStringLiteral("gt"), U'>'},
            {QStringLiteral("quot"), U'"'}, {QStringLiteral("apos"), U'\''},
        };
        char32_t codePoint = 160;
        for (const QString& name : QString::fromLatin1(latin1Entities).split(u' '))
            table.insert(name, codePoint++);
        return table;
    }();
    return entities;
}

// The character a reference's name ("amp", "#231", "#xE7") stands for, or 0.
char32_t referenced(QStringView name) {
    if (!name.startsWith(u'#'))
        return namedEntities().value(name.toString(), 0);
    const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
    bool ok = false;
    const uint value = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    return ok && value > 0 && value <= 0x10FFFF ? char32_t(value) : 0;
}

} // namespace

QString decodificaHtml(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype amp = text.indexOf(u'&', from);
        if (amp < 0)
            break;
        out += QStringView(text).mid(from, amp - from);
        // A reference is short: looking for its ";" only that far keeps a long text of bare "&" linear.
        const QStringView window = QStringView(text).mid(amp + 1, longestReference + 1);
        const qsizetype length = window.indexOf(u';');
        const char32_t ch = length > 0 ? referenced(window.left(length)) : 0;
        if (ch == 0) {
            out += u'&';
            from = amp + 1;
            continue;
        }
        out += QString::fromUcs4(&ch, 1);
        from = amp + length + 2;
    }
    out += QStringView(text).mid(from);
    return out;
}
