/*
 * Stateless text helpers that return a new string and leave their argument as it was. Accent
 * removal is driven by two constant tables, one of letter pairs and one of characters to delete,
 * so a change of its rules belongs in the tables and not in the loop.
 */
#include "utilitariostexto.h"

#include <iterator>
#include <string>

namespace {

struct Troca {
    char16_t de;
    char16_t para;
};

// Every replacement gives a plain letter that no later replacement or deletion touches, so one pass over
// the text gives what the replacements and deletions one after the other would.
constexpr Troca trocas[] = {
    {u'á', u'a'}, {u'à', u'a'}, {u'ã', u'a'}, {u'â', u'a'}, {u'ä', u'a'}, {u'Á', u'A'}, {u'À', u'A'},
    {u'Ã', u'A'}, {u'Â', u'A'}, {u'Ä', u'A'}, {u'é', u'e'}, {u'è', u'e'}, {u'É', u'E'}, {u'È', u'E'},
    {u'í', u'i'}, {u'ì', u'i'}, {u'Í', u'I'}, {u'Ì', u'I'}, {u'ó', u'o'}, {u'ò', u'o'}, {u'ö', u'o'},
    {u'õ', u'o'}, {u'ô', u'o'}, {u'Ó', u'O'}, {u'Ò', u'O'}, {u'Ö', u'O'}, {u'Õ', u'O'}, {u'Ô', u'O'},
    {u'ú', u'u'}, {u'ù', u'u'}, {u'ü', u'u'}, {u'Ú', u'U'}, {u'Ù', u'U'}, {u'Ü', u'U'}, {u'ç', u'c'},
    {u'Ç', u'C'}, {u'ñ', u'n'}, {u'Ñ', u'N'},
};

constexpr char16_t especiais[] = u"<>!#$%¨&*()_+={}[]?;:,|~^´æÆø£Øƒªº¿®½¼ßµþýÝ@\"`";

} // namespace

// With removeEspeciais "Ação nº 1" becomes "Acao n 1"; without it, "Acao nº 1".
QString removeAcentos(const QString& texto, bool removeEspeciais) {
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t unidade = c.unicode();
        // The size less one leaves out the array's closing zero, which would otherwise make null
        // characters in the text count as special.
        if (removeEspeciais && std::char_traits<char16_t>::find(especiais, std::size(especiais) - 1, unidade))
            continue;
        QChar saida = c;
        for (const Troca& troca : trocas) {
            if (troca.de == unidade) {
                saida = QChar(troca.para);
                break;
            }
        }
        resultado += saida;
    }
    return resultado;
}

QString espacos(int n) {
    return QString(qMax(n, 0), u' ');
}

QString trocaCaractere(const QString& texto, QChar de, QChar para) {
    QString resultado = texto;
    resultado.replace(de, para);
    return resultado;
}

QString somenteNumeros(const QString& texto) {
    QString resultado;
    for (const QChar c : texto) {
        // A plain range check, because QChar::isDigit would also accept the digits of other
        // scripts.
        if (c >= u'0' && c <= u'9')
            resultado += c;
    }
    return resultado;
}

QString SubstituiTexto(const QString& text, const QString& search, const QString& replacement) {
    // An empty search text is found at every position without moving forward, so the loop below
    // would never end.
    if (search.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    // The search resumes after the match, not inside it: "aaa" with "aa" replaced by "b" gives
    // "ba".
    for (qsizetype at = text.indexOf(search); at >= 0; at = text.indexOf(search, from)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + search.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

QString upperCaseAscii(const QString& text) {
    QString result = text;
    for (QChar& ch : result) {
        // The two cases lie 32 apart in this range, and "ç" falls outside it.
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - (u'a' - u'A'));
    }
    return result;
}

QString variantText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". Large values
        // turn to exponents, as 1e15 gives "1e+15".
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}
