#pragma once

#include "importacaoretorno.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class Dialogs;
class QFile;
class QIODevice;
class RowCacheModel;
class TDatabase;

// Reads the routes of an open return file into the import. It may name a message that replaces the
// inconsistency dialog when the import fails its checks (the import then ends with -1).
using LeituraRotas = std::function<std::optional<QString>(ImportacaoRotas& importacao, QIODevice& arquivo)>;

// The import of a router's return file, all or nothing. The return record and everything the routes bring
// are written in one transaction; any inconsistency rolls all of it back (result 0, the list holds them,
// each cut to its first 250 characters), any error too (its message, result -1). A clean import stores the
// file with its record and gives the manifests their final delivery sequence before it commits, so that an
// import is whole or absent (result: the return id). The library's decimal separator is "." while the file
// is read.
class ImportacaoArquivoRetorno : public ImportacaoRetorno {
public:
    ImportacaoArquivoRetorno(TDatabase& database, Dialogs& dialogos, Progress& progresso,
                             RowCacheModel& parametros)
        : ImportacaoRetorno(database, dialogos, progresso, parametros,
                            ImportacaoRotas::DestinoInconsistencias::Lista) {}

protected:
    // The progress bar follows the reading of the file, by the share of it read so far.
    qint64 importa(Roteirizador roteirizador, const QString& caminho, int codigoEmpresa,
                   const LeituraRotas& leRotas);
    // Moves the progress bar to where the reading of the file has come; the reading calls it for each route.
    void avancaLeitura(const QIODevice& arquivo) const;
};

// Opens a return file for reading, or fails saying which file could not be opened and why.
void abreArquivoRetorno(QFile& arquivo);
// Reads a return file from start to end, keeping nothing: a file that cannot be opened or read fails here.
void percorreArquivoRetorno(const QString& caminho);
