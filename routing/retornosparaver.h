#pragma once

#include "pastasprivadas.h"

#include <QByteArray>
#include <QString>

// The stored files of returns written for the desktop's viewer. They stay while the viewer may read them,
// until removeTodos (the integration screen calls it when it closes) or until the object goes.
class RetornosParaVer final {
public:
    // Writes a return's stored file in a fresh folder only the user can read, under the temporary folder,
    // in a file created there anew. The stored name gives only its base name (a path in it never leads
    // elsewhere); an empty one becomes "retorno.txt"; a name that does not end in ".txt" or ".csv" gets
    // ".txt", so the desktop's "open" never runs it. Gives the file's path. Throws Error.
    QString grava(const QByteArray& conteudo, const QString& nomeGuardado);

    // Removes every file written so far, with its folder.
    void removeTodos() { m_pastas.removeTodas(); }

private:
    PastasPrivadas m_pastas{QStringLiteral("zorva-retorno-XXXXXX")};
};
