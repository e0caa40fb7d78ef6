#include "arquivoremessa.h"

#include "ansicodepage.h"
#include "errors.h"
#include "librarysettings.h"
#include "lotearquivos.h"
#include "utilitariostexto.h"

#include <utility>

void ArquivoRemessa::cria(LoteArquivos& lote, const QString& nomeBase, const QDate& data) {
    m_paginaCodigo = &AnsiCodePage::workstation();
    const QString nome = nomeBase + u'-' +
                         trocaCaractere(data.toString(librarySettings().shortDateFormat), u'/', u'-') +
                         QStringLiteral(".txt");
    const LoteArquivos::Reserva reserva = lote.reserva(nome);
    m_caminho = reserva.caminho;
    m_arquivo = &reserva.arquivo;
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
    if (m_arquivo->write(bytes) != bytes.size())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(m_caminho, m_arquivo->errorString()));
}

void ArquivoRemessa::fecha() {
    // A failure here was already reported, and its batch is never placed.
    if (m_arquivo && !m_pendente.isEmpty())
        m_arquivo->write(std::exchange(m_pendente, QByteArray()));
    m_arquivo = nullptr;
}
