#pragma once

#include <QList>
#include <QString>
#include <sys/types.h>

// Folders of one owner under the temporary folder, for files handed to the desktop's viewer: each made
// anew under an unpredictable name with the user's rights only, so no other local user can put anything
// there first, read it or replace it. They stay while the viewer may still read them, until the owner
// removes them all (at the latest when it is destroyed); the folders of other owners, in this process
// or another, are never touched.
class PastasPrivadas final {
public:
    // modelo is the folders' name with six "X" that become random characters ("zorva-retorno-XXXXXX").
    explicit PastasPrivadas(QString modelo);
    ~PastasPrivadas();
    PastasPrivadas(const PastasPrivadas&) = delete;
    PastasPrivadas& operator=(const PastasPrivadas&) = delete;

    // A fresh folder; its path. Throws Error when it cannot be made.
    QString nova();

    // Removes the folders made so far with everything in them (what the viewer added too). Links are
    // removed, never followed; a path that no longer names the folder made (replaced meanwhile) is left.
    void removeTodas();

private:
    struct Pasta {
        QString caminho;
        dev_t dispositivo;
        ino_t inode;
    };

    QString m_modelo;
    QList<Pasta> m_pastas;
};
