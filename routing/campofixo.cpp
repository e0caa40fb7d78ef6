#include "campofixo.h"

#include "utilitariostexto.h"

namespace {

// Blanks and control characters, as the fixed-width files trim them (no-break spaces stay).
bool aparavel(QChar c) {
    return c.unicode() <= u' ';
}

QStringView apara(QStringView texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && aparavel(texto[inicio]))
        ++inicio;
    while (fim > inicio && aparavel(texto[fim - 1]))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

} // namespace

QString formataCampo(const QString& valor, TipoCampo tipo, int largura, bool dobra) {
    const QString dobrado = dobra ? removeAcentos(valor, true) : QString();
    const QStringView texto = apara(dobra ? QStringView(dobrado) : QStringView(valor));
    if (texto.size() >= largura)
        return texto.left(largura).toString();
    const QString enchimento(largura - texto.size(), tipo == TipoCampo::A ? u' ' : u'0');
    return tipo == TipoCampo::A ? texto.toString() + enchimento : enchimento + texto.toString();
}

QString zeros(int n) {
    return formataCampo(QString(), TipoCampo::N, n);
}
