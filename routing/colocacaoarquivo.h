#pragma once

#include <QFile>
#include <QString>
#include <memory>

// A hidden temporary file of a batch, created exclusively in the export folder and written through the
// descriptor that created it (another account that can write to a shared folder cannot swap the name
// for a link and redirect the write). It holds a lock on the file for as long as it lives, so that a
// workstation settling what dead runs left can tell a live run's files from a dead one's.
class TemporarioTravado final {
public:
    // Creates "<pasta>/.<nome>.XXXXXX.parcial", private to its owner. Throws Error.
    static std::unique_ptr<TemporarioTravado> cria(const QString& pasta, const QString& nome);
    // Takes the lock of an existing temporary; none when the file is gone or a live run holds it.
    static std::unique_ptr<TemporarioTravado> trava(const QString& caminho);
    ~TemporarioTravado();
    TemporarioTravado(const TemporarioTravado&) = delete;
    TemporarioTravado& operator=(const TemporarioTravado&) = delete;

    const QString& caminho() const { return m_caminho; }
    // Open for writing; the writer must not close it.
    QFile& arquivo() { return m_arquivo; }
    // Hands the data to the disk and checks that the name still holds this file (nobody removed it or
    // put something else there since); throws Error naming `nomeMostrado`.
    void sincroniza(const QString& nomeMostrado);

private:
    TemporarioTravado(int descritor, QString caminho);
    int m_descritor;
    QString m_caminho;
    QFile m_arquivo;
};

// Whether a temporary name is one a batch makes (".<name>.XXXXXX.parcial").
bool nomeTemporario(const QString& nome);

// The identity of the file a name holds now ("device:inode:change time"), empty when there is none; never
// follows a link (a link is itself the file that holds the name).
QString identidadeArquivo(const QString& caminho);

// Gives the temporary file the final name without ever replacing a file there: false when the name is
// taken. Throws Error when the folder can do it neither atomically nor by a second link.
bool colocaSemSubstituir(const QString& temporario, const QString& final);
// Gives the temporary file the final name, replacing what is there. Throws Error.
void colocaSubstituindo(const QString& temporario, const QString& final);
// Hands the folder's names to the disk. Throws Error.
void sincronizaPasta(const QString& pasta);
