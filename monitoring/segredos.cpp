/*
 * Blanks credential values in a text before it is stored or shown. It tries three readings in
 * turn: JSON, walked recursively; a form body, handled pair by pair; and plain text, which is kept
 * or replaced as a whole. Field names stay in place in the first two, so the shape of the message
 * can still be recognised.
 */
#include "segredos.h"

#include "camposjson.h"

#include <QStringList>
#include <QUrl>

namespace {

bool ehSegredo(const QString& nome) {
    static const QStringList nomes{
        QStringLiteral("username"), QStringLiteral("password"),     QStringLiteral("usercode"),
        QStringLiteral("uuid"),     QStringLiteral("access_token"), QStringLiteral("refresh_token"),
        QStringLiteral("token"),    QStringLiteral("id_token"),
    };
    return nomes.contains(nome.trimmed().toLower());
}

void limpa(JsonOrdenado& valor) {
    if (valor.is_array()) {
        for (JsonOrdenado& elemento : valor)
            limpa(elemento);
        return;
    }
    if (!valor.is_object())
        return;
    for (auto& [chave, membro] : valor.items()) {
        // A plain value of any type, even a number or null, becomes an empty string; an object or
        // array is searched instead.
        if (ehSegredo(QString::fromStdString(chave)) && !membro.is_object() && !membro.is_array())
            membro = "";
        else
            limpa(membro);
    }
}

} // namespace

QString semSegredos(const QString& texto) {
    try {
        JsonOrdenado json = leJson(texto);
        limpa(json);
        return QString::fromStdString(json.dump());
    } catch (const std::exception&) {
    }
    // A form body: name=value pairs joined by "&".
    if (texto.contains(u'=') && !texto.contains(u' ') && !texto.contains(u'\n')) {
        QStringList pares = texto.split(u'&');
        for (QString& par : pares) {
            const qsizetype igual = par.indexOf(u'=');
            // The name is decoded before the comparison, and the cut keeps the "=":
            // "username=ana&x=1" becomes "username=&x=1".
            if (igual > 0 && ehSegredo(QUrl::fromPercentEncoding(par.left(igual).toUtf8())))
                par.truncate(igual + 1);
        }
        return pares.join(u'&');
    }
    // Text that cannot be read field by field is kept only when it names no credential at all.
    for (const QString& nome : {QStringLiteral("password"), QStringLiteral("token"), QStringLiteral("uuid"),
                                QStringLiteral("username"), QStringLiteral("usercode")}) {
        if (texto.contains(nome, Qt::CaseInsensitive))
            return QStringLiteral("(conteúdo omitido: contém credenciais)");
    }
    return texto;
}
