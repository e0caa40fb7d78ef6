#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class TDatabase;

// What the routed list does with an imported return.

// Undoes the routing of a return through the host's procedure, in one transaction: the procedure either
// undoes it whole or, refusing, leaves its reason in the return's INCONSISTENCIAS. Gives the error's text
// when the call itself failed (everything it did is then rolled back).
std::optional<QString> desfazRoteirizacao(TDatabase& database, qint64 idRetorno);

// Writes a return's stored file where the desktop can open it: a fresh folder only the user can read,
// under the temporary folder, and a file created there anew. The stored name gives only its base name
// (a path in it never leads elsewhere); an empty one becomes "retorno.txt"; a name that does not end in
// ".txt" or ".csv" gets ".txt", so the desktop's "open" never runs it. Gives the file's path.
QString gravaArquivoRetornoParaVer(const QByteArray& conteudo, const QString& nomeGuardado);

// The manifests of a return (:ID_RETORNO) with their vehicle, and the return's orders of one manifest
// (:ID_RETORNO, :ROMANEIO).
QString sqlRomaneiosDoRetorno();
QString sqlPedidosDoRetorno();
