#pragma once

#include <QByteArray>
#include <QString>

// One stream of a compound file (the OLE2 container of .xls files), found by name under the root storage.
// Streams kept in the mini stream (below 4096 bytes) are not read: the .xls writers pad the workbook past
// that. Throws std::runtime_error naming the file when it is not a compound file, is cut short or lacks the
// stream.
QByteArray leFluxoComposto(const QString& caminho, const QString& nomeFluxo);
