#include "arquivoremessa.h"

#include "ansicodepage.h"
#include "errors.h"
#include "librarysettings.h"
#include "utilitariostexto.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

void ArquivoRemessa::cria(const QString& diretorio, const QString& nomeBase, const QDate& data) {
    m_paginaCodigo = &AnsiCodePage::workstation();
    const QDir pasta(diretorio);
    const QString nome =
        nomeBase + u'-' + trocaCaractere(data.toString(librarySettings().shortDateFormat), u'/', u'-');
    QString arquivo = pasta.filePath(nome + QStringLiteral(".txt"));
    for (int contador = 1; QFileInfo::exists(arquivo); ++contador)
        arquivo = pasta.filePath(QStringLiteral("%1_%2.txt").arg(nome).arg(contador));
    m_caminho = QDir::toNativeSeparators(arquivo);
    m_arquivo.setFileName(arquivo);
    // NewOnly: a file that appeared since the name was chosen is never replaced.
    if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                        .arg(m_caminho, m_arquivo.errorString()));
    m_criado = true;
}

void ArquivoRemessa::escreve(QStringView texto) {
    m_paginaCodigo->append(texto, m_pendente);
    if (m_pendente.size() >= 64 * 1024)
        descarrega();
}

void ArquivoRemessa::terminaLinha() {
    escreve(u"\r\n");
}

void ArquivoRemessa::descarrega() {
    const QByteArray bytes = std::exchange(m_pendente, QByteArray());
    if (m_arquivo.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(m_caminho, m_arquivo.errorString()));
}

void ArquivoRemessa::fecha() {
    // What was written before a failure stays in the file; a failure here was already reported.
    if (m_arquivo.isOpen() && !m_pendente.isEmpty())
        m_arquivo.write(std::exchange(m_pendente, QByteArray()));
    m_arquivo.close();
}
