#include "lotearquivos.h"

#include "dialogs.h"
#include "errors.h"
#include "synctodisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

QString limpo(const QString& caminho) {
    return QDir::cleanPath(QDir::fromNativeSeparators(caminho));
}

bool ocupado(const QString& caminho) {
    const QFileInfo info(caminho);
    return info.exists() || info.isSymLink();
}

// name, name_1, name_2...: the counter goes before the extension.
QString comContador(const QString& caminho, int contador) {
    if (contador == 0)
        return caminho;
    const QFileInfo info(caminho);
    const QString sufixo = info.suffix();
    const QString base = sufixo.isEmpty() ? caminho : caminho.left(caminho.size() - sufixo.size() - 1);
    return sufixo.isEmpty() ? QStringLiteral("%1_%2").arg(base).arg(contador)
                            : QStringLiteral("%1_%2.%3").arg(base).arg(contador).arg(sufixo);
}

Error erroGravacao(const QString& caminho, const QString& motivo) {
    return Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                     .arg(QDir::toNativeSeparators(caminho), motivo));
}

} // namespace

LoteArquivos::LoteArquivos(QString diretorio) : m_diretorio(std::move(diretorio)) {}

LoteArquivos::~LoteArquivos() {
    for (const Arquivo& arquivo : m_arquivos)
        if (arquivo.final.isEmpty())
            QFile::remove(arquivo.temporario);
}

bool LoteArquivos::nomeLivre(const QString& caminho) const {
    for (const Arquivo& arquivo : m_arquivos)
        if (arquivo.reservado == caminho || arquivo.final == caminho)
            return false;
    return !ocupado(caminho);
}

LoteArquivos::Reserva LoteArquivos::reserva(const QString& nome, NomeOcupado regra) {
    const QString pedido = limpo(QDir(m_diretorio).filePath(nome));
    QString caminho = pedido;
    if (regra == NomeOcupado::ProximoLivre)
        for (int contador = 1; !nomeLivre(caminho); ++contador)
            caminho = comContador(pedido, contador);
    // Hidden and without the router's extension, so that no router takes it for a file to read.
    QTemporaryFile temporario(QDir(m_diretorio).filePath(u'.' + QFileInfo(caminho).fileName() +
                                                         QStringLiteral(".XXXXXX.parcial")));
    temporario.setAutoRemove(false);
    if (!temporario.open())
        throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                        .arg(QDir::toNativeSeparators(caminho), temporario.errorString()));
    // A temporary file is private to its owner; the router reads the placed file as another user.
    temporario.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                              QFile::ReadGroup | QFile::ReadOther);
    m_arquivos.push_back({temporario.fileName(), pedido, caminho, QString(), regra});
    return {temporario.fileName(), QDir::toNativeSeparators(caminho)};
}

QString LoteArquivos::coloca(Arquivo& arquivo) const {
    if (!syncToDisk(arquivo.temporario))
        throw erroGravacao(arquivo.reservado, QString::fromLocal8Bit(std::strerror(errno)));
    if (arquivo.regra == NomeOcupado::Substitui) {
        if (std::rename(QFile::encodeName(arquivo.temporario).constData(),
                        QFile::encodeName(arquivo.reservado).constData()) != 0)
            throw erroGravacao(arquivo.reservado, QString::fromLocal8Bit(std::strerror(errno)));
        return arquivo.reservado;
    }
    // Renaming never replaces a file: one that took the name since it was reserved (another operator's
    // remittance of the same second) keeps it, and this file takes the next free name.
    for (int contador = 0;; ++contador) {
        const QString caminho = contador == 0 ? arquivo.reservado : comContador(arquivo.pedido, contador);
        if (contador > 0 && !nomeLivre(caminho))
            continue;
        QFile temporario(arquivo.temporario);
        if (temporario.rename(caminho))
            return caminho;
        if (!ocupado(caminho))
            throw erroGravacao(caminho, temporario.errorString());
    }
}

void LoteArquivos::confirma() {
    try {
        for (Arquivo& arquivo : m_arquivos)
            if (arquivo.final.isEmpty())
                arquivo.final = coloca(arquivo);
    } catch (...) {
        desfaz();
        throw;
    }
}

void LoteArquivos::desfaz() {
    for (Arquivo& arquivo : m_arquivos)
        if (!arquivo.final.isEmpty()) {
            QFile::remove(arquivo.final);
            arquivo.final.clear();
            QFile::remove(arquivo.temporario);
        }
}

const LoteArquivos::Arquivo* LoteArquivos::procura(const QString& reservado) const {
    const QString caminho = limpo(QDir(m_diretorio).filePath(reservado));
    for (const Arquivo& arquivo : m_arquivos)
        if (arquivo.reservado == caminho)
            return &arquivo;
    return nullptr;
}

QString LoteArquivos::caminhoFinal(const QString& reservado) const {
    const Arquivo* arquivo = procura(QDir::fromNativeSeparators(reservado));
    if (!arquivo)
        return reservado;
    return QDir::toNativeSeparators(arquivo->final.isEmpty() ? arquivo->reservado : arquivo->final);
}

void LoteArquivos::anunciaSucesso() {
    for (const QString& mensagem : std::exchange(m_mensagens, {}))
        showInformation(mensagem);
}
