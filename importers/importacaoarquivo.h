#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class ImportacaoRotas;
class QFile;
class QIODevice;
class RowCacheModel;

// Reads the routes of an open return file into the import. It may name a message that replaces the
// inconsistency dialog when the import fails its checks (the import then ends with -1).
using LeituraRotas = std::function<std::optional<QString>(QIODevice& arquivo)>;

// The import of a router's return file, all or nothing. The return record and everything the routes
// bring are written in one transaction; any inconsistency rolls all of it back (result 0, the dialog's
// list holds them), any error too (its message, result -1). A clean import is committed, then the file
// is stored with its record and the manifests get their final delivery sequence (result: the return id).
// The library's decimal separator is "." while the file is read and "," afterwards.
qint64 importaArquivoRetorno(ImportacaoRotas& importacao, RowCacheModel& inconsistencias,
                             const QString& caminho, int codigoEmpresa, const QVariant& fretePadrao,
                             const LeituraRotas& leRotas);

// Opens a return file for reading, or fails saying which file could not be opened and why.
void abreArquivoRetorno(QFile& arquivo);
