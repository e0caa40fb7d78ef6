/*
 * Finds single values in JSON replies whose layout differs between platforms. campoJson parses the
 * text and lets procura walk it depth first; getCamposJsonString and idPlataforma turn the match
 * into text, the latter accepting only what can be an id. membroJson is the shallow alternative
 * for a reply already parsed.
 */
#include "camposjson.h"

namespace {

// The outcome of a walk: a match, or the end of the whole walk without one.
enum class Fim { Continua, Achou, Encerra };

// The first match in document order wins, at whatever depth: looking for "id" in
// {"a":{"id":1},"ID":2} gives 1. Member names are trimmed, nome is not, so pass it without blanks.
Fim procura(const JsonOrdenado& objeto, const std::string& nome, int profundidade, JsonOrdenado& achado) {
    if (profundidade > profundidadeMaximaJson)
        return Fim::Encerra;
    for (const auto& [chave, valor] : objeto.items()) {
        if (valor.is_object()) {
            if (const Fim fim = procura(valor, nome, profundidade + 1, achado); fim != Fim::Continua)
                return fim;
        } else if (valor.is_array()) {
            // Ends the walk for the callers above as well: {"itens":[],"id":5} yields no id, while
            // {"id":5,"itens":[]} yields 5.
            if (valor.empty() || !valor.front().is_object())
                return Fim::Encerra;
            if (const Fim fim = procura(valor.front(), nome, profundidade + 1, achado); fim != Fim::Continua)
                return fim;
        } else if (QString::fromStdString(chave).trimmed().compare(QString::fromStdString(nome),
                                                                   Qt::CaseInsensitive) == 0) {
            achado = valor;
            return Fim::Achou;
        }
    }
    return Fim::Continua;
}

// Works on UTF-16 units, so a character outside the basic plane becomes two "?". Values are
// affected too: "São" comes back as "S?o".
QString emAscii(const QString& texto) {
    QString ascii = texto;
    for (QChar& c : ascii) {
        if (c.unicode() > 0x7f)
            c = u'?';
    }
    return ascii;
}

} // namespace

std::optional<JsonOrdenado> campoJson(const QString& texto, const QString& nome) {
    try {
        const JsonOrdenado raiz = leJson(emAscii(texto));
        JsonOrdenado achado;
        if (raiz.is_object() && procura(raiz, nome.toStdString(), 1, achado) == Fim::Achou)
            return achado;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

QString textoJson(const JsonOrdenado& valor) {
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    if (valor.is_null())
        return {};
    return QString::fromStdString(valor.dump());
}

QString getCamposJsonString(const QString& texto, const QString& nome) {
    const std::optional<JsonOrdenado> valor = campoJson(texto, nome);
    return valor ? textoJson(*valor) : QString();
}

QString idPlataforma(const QString& texto, const QString& nome) {
    const std::optional<JsonOrdenado> valor = campoJson(texto, nome);
    // 12 gives "12", but 12.0 is not an integer to the parser and gives empty text, as does true.
    if (!valor || !(valor->is_string() || valor->is_number_integer()))
        return {};
    return textoJson(*valor).trimmed();
}

// The pointer refers into objeto and is valid only while that object lives unchanged.
const JsonOrdenado* membroJson(const JsonOrdenado& objeto, const QString& nome) {
    if (!objeto.is_object())
        return nullptr;
    for (const auto& [chave, valor] : objeto.items()) {
        if (QString::fromStdString(chave).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return &valor;
    }
    return nullptr;
}
