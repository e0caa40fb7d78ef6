#include "sessionfile.h"

#include "hostdb.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace hostdb {
namespace {

// Closes a descriptor when its scope ends.
class Descriptor final {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

QString sessionsFolder(const QString& databaseFolder) {
    return QDir(databaseFolder).filePath(QStringLiteral("sessoes"));
}

QByteArray sessionPath(const QString& databaseFolder, qint64 key) {
    return QFile::encodeName(QDir(sessionsFolder(databaseFolder)).filePath(QString::number(key)));
}

[[noreturn]] void failWith(const QString& what, const QByteArray& path, int error) {
    throw Failure(QStringLiteral("%1 %2: %3")
                      .arg(what, QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(error)))
                      .toStdString());
}

// Takes the whole file's lock without waiting: false when another open file holds it (errno tells).
bool lockWhole(int descriptor) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

bool heldElsewhere(int error) {
    return error == EAGAIN || error == EACCES;
}

// Whether the path still names the open regular file: a file locked just after another removed it (a
// purge between a session's creating its file and locking it) is no longer the key's file.
bool pathNames(const QByteArray& path, int descriptor) {
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

std::unique_ptr<SessionFile> SessionFile::claimFresh(const QString& databaseFolder) {
    // The process in the upper half only tells a reader whose rows they are; whether they still belong
    // to a live session is the file's to say. Keys are drawn again while taken; many in a row are not a
    // matter of chance.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const qint64 key =
            (qint64(::getpid()) << 32) | qint64(QRandomGenerator::system()->bounded(1u, 0x7FFFFFFFu));
        if (std::unique_ptr<SessionFile> file = claim(databaseFolder, key))
            return file;
    }
    throw Failure(("nenhuma chave de sessão livre em " + sessionsFolder(databaseFolder)).toStdString());
}

std::unique_ptr<SessionFile> SessionFile::claim(const QString& databaseFolder, qint64 key) {
    const QString folder = sessionsFolder(databaseFolder);
    if (!QDir().mkpath(folder))
        throw Failure(("não foi possível criar a pasta de sessões " + folder).toStdString());
    const QByteArray path = sessionPath(databaseFolder, key);
    // With the rights the database files get (the umask's): a purge opens it for writing to lock it.
    Descriptor file(::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        if (errno == EEXIST)
            return nullptr;
        failWith(QStringLiteral("não foi possível criar o arquivo de sessão"), path, errno);
    }
    if (!lockWhole(file.get())) {
        const int error = errno;
        // A purge holds it for the moment and removes it next.
        if (heldElsewhere(error))
            return nullptr;
        // A file that cannot be locked here never could be: no purge would take it away.
        ::unlink(path.constData());
        failWith(QStringLiteral("não foi possível travar o arquivo de sessão"), path, error);
    }
    if (!pathNames(path, file.get()))
        return nullptr;
    return std::unique_ptr<SessionFile>(new SessionFile(QFile::decodeName(path), file.release(), key));
}

SessionFile::SessionFile(QString path, int descriptor, qint64 key)
    : m_path(std::move(path)), m_descriptor(descriptor), m_key(key) {}

SessionFile::~SessionFile() {
    // Removed while still locked: a purge that opened it meanwhile then finds the path gone and leaves it.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_descriptor);
}

QList<qint64> sessionFileKeys(const QString& databaseFolder) {
    QList<qint64> keys;
    const QStringList names =
        QDir(sessionsFolder(databaseFolder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 key = name.toLongLong(&ok);
        // Only the name a key's file has: "07" is not the file of key 7.
        if (ok && QString::number(key) == name)
            keys.append(key);
    }
    return keys;
}

bool purgeIfEnded(const QString& databaseFolder, qint64 key, const std::function<void()>& purge) {
    const QByteArray path = sessionPath(databaseFolder, key);
    const Descriptor file(::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno != ENOENT)
            return false;
        purge();
        return true;
    }
    if (!lockWhole(file.get()) || !pathNames(path, file.get()))
        return false;
    purge();
    ::unlink(path.constData());
    return true;
}

} // namespace hostdb
