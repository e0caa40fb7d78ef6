#include "pastasprivadas.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int abreSoPasta = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Removes everything a folder holds, through its descriptor: whatever is not a folder (a link included)
// is unlinked, and a folder inside is opened as a folder only, never through a link, then emptied.
void esvazia(int pasta) {
    DIR* leitura = ::fdopendir(::dup(pasta));
    if (!leitura)
        return;
    while (const dirent* entrada = ::readdir(leitura)) {
        const char* nome = entrada->d_name;
        if (std::strcmp(nome, ".") == 0 || std::strcmp(nome, "..") == 0)
            continue;
        if (::unlinkat(pasta, nome, 0) == 0 || errno != EISDIR)
            continue;
        const int dentro = ::openat(pasta, nome, abreSoPasta);
        if (dentro < 0)
            continue;
        esvazia(dentro);
        ::close(dentro);
        ::unlinkat(pasta, nome, AT_REMOVEDIR);
    }
    ::closedir(leitura);
}

} // namespace

PastasPrivadas::PastasPrivadas(QString modelo) : m_modelo(std::move(modelo)) {}

PastasPrivadas::~PastasPrivadas() {
    removeTodas();
}

QString PastasPrivadas::nova() {
    // QTemporaryDir makes the folder anew with the owner's rights only; it stays for the viewer.
    QTemporaryDir pasta(QDir(QDir::tempPath()).filePath(m_modelo));
    if (!pasta.isValid())
        throw Error(QStringLiteral("Não foi possível criar a pasta temporária: %1").arg(pasta.errorString()));
    // Known by its identity too, so that removing it never reaches what may stand at its path later.
    struct stat info = {};
    if (::lstat(QFile::encodeName(pasta.path()).constData(), &info) != 0)
        throw Error(QStringLiteral("Não foi possível criar a pasta temporária \"%1\": %2")
                        .arg(pasta.path(), QString::fromLocal8Bit(std::strerror(errno))));
    pasta.setAutoRemove(false);
    m_pastas.append({pasta.path(), info.st_dev, info.st_ino});
    return pasta.path();
}

void PastasPrivadas::removeTodas() {
    for (const Pasta& pasta : std::as_const(m_pastas)) {
        const QByteArray caminho = QFile::encodeName(pasta.caminho);
        const int aberta = ::open(caminho.constData(), abreSoPasta);
        if (aberta < 0)
            continue;
        struct stat info = {};
        if (::fstat(aberta, &info) == 0 && info.st_dev == pasta.dispositivo && info.st_ino == pasta.inode) {
            esvazia(aberta);
            ::rmdir(caminho.constData());
        }
        ::close(aberta);
    }
    m_pastas.clear();
}
