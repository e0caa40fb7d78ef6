#include "colocacaoarquivo.h"

#include "errors.h"
#include "synctodisk.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString motivo(int erro) {
    return QString::fromLocal8Bit(std::strerror(erro));
}

Error erroGravacao(const QString& caminho, int erro) {
    return Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                     .arg(QDir::toNativeSeparators(caminho), motivo(erro)));
}

QByteArray nativo(const QString& caminho) {
    return QFile::encodeName(caminho);
}

// An open file description's own lock: it goes with the last descriptor of the description, also when
// the process dies, and two opens in one process are two holders.
bool travaExclusiva(int descritor) {
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    return ::fcntl(descritor, F_OFD_SETLK, &trava) == 0;
}

// The descriptor still names the file at the path: nobody removed or replaced it since it was opened.
bool aindaNoLugar(int descritor, const QString& caminho) {
    struct stat aberto {};
    struct stat noNome {};
    return ::fstat(descritor, &aberto) == 0 && ::lstat(nativo(caminho).constData(), &noNome) == 0 &&
           aberto.st_dev == noNome.st_dev && aberto.st_ino == noNome.st_ino;
}

QString sufixoAleatorio() {
    static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString sufixo;
    for (int i = 0; i < 6; ++i)
        sufixo += QLatin1Char(letras[QRandomGenerator::system()->bounded(int(sizeof letras - 1))]);
    return sufixo;
}

} // namespace

TemporarioTravado::TemporarioTravado(int descritor, QString caminho)
    : m_descritor(descritor), m_caminho(std::move(caminho)) {
    m_arquivo.setFileName(m_caminho);
    m_arquivo.open(m_descritor, QIODevice::ReadWrite, QFileDevice::DontCloseHandle);
}

TemporarioTravado::~TemporarioTravado() {
    m_arquivo.close();
    ::close(m_descritor);
}

std::unique_ptr<TemporarioTravado> TemporarioTravado::cria(const QString& pasta, const QString& nome) {
    for (;;) {
        // Hidden and without the router's extension, so that no router takes it for a file to read.
        const QString caminho =
            QDir(pasta).filePath(u'.' + nome + u'.' + sufixoAleatorio() + QStringLiteral(".parcial"));
        // Readable by all: the router reads the placed file, often as another account.
        const int descritor =
            ::open(nativo(caminho).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descritor < 0) {
            if (errno == EEXIST)
                continue;
            throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                            .arg(QDir::toNativeSeparators(QDir(pasta).filePath(nome)), motivo(errno)));
        }
        // The umask must not hide the placed file from the router's account.
        ::fchmod(descritor, 0644);
        const int erroTrava = travaExclusiva(descritor) ? 0 : errno;
        if (erroTrava == 0 && aindaNoLugar(descritor, caminho)) {
            std::unique_ptr<TemporarioTravado> temporario(new TemporarioTravado(descritor, caminho));
            if (!temporario->m_arquivo.isOpen())
                throw Error(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                                .arg(QDir::toNativeSeparators(QDir(pasta).filePath(nome)),
                                     temporario->m_arquivo.errorString()));
            return temporario;
        }
        ::close(descritor);
        if (erroTrava != 0 && erroTrava != EAGAIN && erroTrava != EACCES)
            throw Error(QStringLiteral("A pasta \"%1\" não permite travar arquivos: %2")
                            .arg(QDir::toNativeSeparators(pasta), motivo(erroTrava)));
        // Another workstation's clean-up took the new file for a dead run's between its creation and
        // its lock: make another.
    }
}

std::unique_ptr<TemporarioTravado> TemporarioTravado::trava(const QString& caminho) {
    const int descritor = ::open(nativo(caminho).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (descritor < 0)
        return nullptr;
    if (!travaExclusiva(descritor) || !aindaNoLugar(descritor, caminho)) {
        ::close(descritor);
        return nullptr;
    }
    std::unique_ptr<TemporarioTravado> temporario(new TemporarioTravado(descritor, caminho));
    return temporario->m_arquivo.isOpen() ? std::move(temporario) : nullptr;
}

void TemporarioTravado::sincroniza(const QString& nomeMostrado) {
    if (::fsync(m_descritor) != 0)
        throw erroGravacao(nomeMostrado, errno);
    if (!aindaNoLugar(m_descritor, m_caminho))
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": o arquivo temporário \"%2\" foi "
                           "removido ou substituído por outro durante a gravação.")
                .arg(QDir::toNativeSeparators(nomeMostrado), QDir::toNativeSeparators(m_caminho)));
}

bool nomeTemporario(const QString& nome) {
    static const QRegularExpression forma(QStringLiteral(R"(^\..+\.[A-Za-z0-9]{6}\.parcial$)"));
    return forma.match(nome).hasMatch();
}

QString identidadeArquivo(const QString& caminho) {
    struct stat info {};
    if (::lstat(nativo(caminho).constData(), &info) != 0)
        return {};
    // The change time tells a new file that got the number of a removed one from the file itself.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(qulonglong(info.st_dev))
        .arg(qulonglong(info.st_ino))
        .arg(qlonglong(info.st_ctim.tv_sec))
        .arg(qlonglong(info.st_ctim.tv_nsec));
}

bool colocaSemSubstituir(const QString& temporario, const QString& final) {
    const QByteArray de = nativo(temporario);
    const QByteArray para = nativo(final);
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        throw erroGravacao(final, errno);
    // File systems without an atomic rename that refuses to replace (network shares, often): a second
    // name for the same data is made only where none exists, then the temporary name goes.
    if (::link(de.constData(), para.constData()) != 0) {
        if (errno == EEXIST)
            return false;
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
            throw Error(
                QStringLiteral("A pasta \"%1\" não permite colocar um arquivo sem o risco de substituir "
                               "outro de mesmo nome (o sistema de arquivos não oferece nem renomeação "
                               "exclusiva nem vínculos): escolha outra pasta de exportação.")
                    .arg(QDir::toNativeSeparators(QFileInfo(final).path())));
        throw erroGravacao(final, errno);
    }
    if (::unlink(de.constData()) != 0 && errno != ENOENT)
        throw erroGravacao(final, errno);
    return true;
}

void colocaSubstituindo(const QString& temporario, const QString& final) {
    if (std::rename(nativo(temporario).constData(), nativo(final).constData()) != 0)
        throw erroGravacao(final, errno);
}

void sincronizaPasta(const QString& pasta) {
    // Some network file systems refuse fsync on a folder; what they place is on the server already.
    if (!syncToDisk(pasta) && errno != EINVAL && errno != EROFS)
        throw erroGravacao(pasta, errno);
}
