#include "retornosparaver.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

QString RetornosParaVer::grava(const QByteArray& conteudo, const QString& nomeGuardado) {
    // A stored name may come from another workstation with its folders, in either separator.
    QString nome = nomeGuardado.section(QRegularExpression(QStringLiteral(R"([/\\])")), -1).trimmed();
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        nome = QStringLiteral("retorno.txt");
    if (!nome.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) &&
        !nome.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        nome += QStringLiteral(".txt");

    const QString caminho = QDir(m_pastas.nova()).filePath(nome);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(caminho, arquivo.errorString()));
    return caminho;
}
