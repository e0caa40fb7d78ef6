#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace hostdb {

// A SQLite session's claim on its key: a file named by the key in the "sessoes" folder of the database
// folder, created by the session and locked by it for as long as it lives. Whether a session has ended is
// asked of its file, never of its process: the database folder may be shared by containers or machines
// whose processes this one cannot see. The lock belongs to the open file (not to the process), so the
// system lets it go however the session ends, and another open of the file, even in the same process,
// cannot take it while the session lives. Destroying the claim removes the file.
class SessionFile final {
public:
    // A fresh key of the database folder, claimed. Throws Failure.
    static std::unique_ptr<SessionFile> claimFresh(const QString& databaseFolder);
    // The given key, claimed; none when the key has a file already (a session's, live or ended).
    // Throws Failure.
    static std::unique_ptr<SessionFile> claim(const QString& databaseFolder, qint64 key);

    ~SessionFile();
    SessionFile(const SessionFile&) = delete;
    SessionFile& operator=(const SessionFile&) = delete;

    qint64 key() const { return m_key; }

private:
    SessionFile(QString path, int descriptor, qint64 key);

    QString m_path;
    int m_descriptor;
    qint64 m_key;
};

// The keys that have a file in the "sessoes" folder of the database folder.
QList<qint64> sessionFileKeys(const QString& databaseFolder);

// Runs purge for the session of the key when it has ended and gives true: when it has no file (a session
// writes no row before its file is locked, so rows without one are of a session that has ended, or of
// one made before sessions had files), or when its file can be locked (its holder is gone; the file is
// then removed once purge has run, still locked, so that no session can claim the key in between).
// Gives false, running nothing, while the file is locked by its session or cannot be told (a link, a
// file that cannot be opened). What purge throws goes on, the file left in place.
bool purgeIfEnded(const QString& databaseFolder, qint64 key, const std::function<void()>& purge);

} // namespace hostdb
