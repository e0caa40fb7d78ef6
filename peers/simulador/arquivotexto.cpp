/*
 * Reads a whole file, decodes it as windows-1252 and splits it at CR LF, so that the remittance
 * readers can take its lines by index.
 */
#include "arquivotexto.h"

#include "camposlidos.h"

#include <QFile>
#include <QStringDecoder>

ArquivoTexto leArquivoTexto(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    const QByteArray bytes = arquivo.readAll();
    QStringDecoder ansi("windows-1252");
    if (!ansi.isValid())
        throw std::runtime_error("A página de código windows-1252 não está disponível.");
    const QString texto = ansi.decode(bytes);

    // The split yields at least one element: "a\r\nb\r\n" gives "a", "b" and "", and an empty file
    // gives just "", which ends as no lines.
    ArquivoTexto lido{caminho, texto.split(QStringLiteral("\r\n"))};
    // What follows the last CR LF: nothing in a whole file.
    if (!lido.linhas.constLast().isEmpty())
        throw erroArquivo(caminho, int(lido.linhas.size()),
                          QStringLiteral("linha incompleta, sem o fim de linha"));
    lido.linhas.removeLast();
    return lido;
}
