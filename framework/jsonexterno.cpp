#include "jsonexterno.h"

JsonOrdenado leJson(const QString& texto) {
    const auto limite = [](int profundidade, JsonOrdenado::parse_event_t, JsonOrdenado&) {
        if (profundidade > profundidadeMaximaJson)
            throw JsonProfundoDemais();
        return true;
    };
    try {
        return JsonOrdenado::parse(texto.toStdString(), limite);
    } catch (const JsonOrdenado::exception&) {
        throw JsonInvalido();
    }
}
