#pragma once

#include "importacaorotas.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class QFile;
class QIODevice;
class RowCacheModel;
class TDatabase;

// Reads the routes of an open return file into the import. It may name a message that replaces the
// inconsistency dialog when the import fails its checks (the import then ends with -1).
using LeituraRotas = std::function<std::optional<QString>(ImportacaoRotas& importacao, QIODevice& arquivo)>;

// What the imports of a router's return file share: the inconsistency list they fill, the values the
// integration screen hands over, and the import itself, all or nothing. The return record and everything
// the routes bring are written in one transaction; any inconsistency rolls all of it back (result 0, the
// list holds them), any error too (its message, result -1). A clean import stores the file with its
// record and gives the manifests their final delivery sequence before it commits, so that an import is
// whole or absent (result: the return id).
// The library's decimal separator is "." while the file is read.
class ImportacaoArquivoRetorno {
public:
    // parametros: the integration screen's open routing parameters of the company.
    ImportacaoArquivoRetorno(TDatabase& database, Dialogs& dialogos, RowCacheModel& parametros);
    virtual ~ImportacaoArquivoRetorno();
    ImportacaoArquivoRetorno(const ImportacaoArquivoRetorno&) = delete;
    ImportacaoArquivoRetorno& operator=(const ImportacaoArquivoRetorno&) = delete;

    // The toll expense type of the company's parameters (null is taken as 0).
    QVariant idTipoDespesaPedagio;

    // The inconsistencies of the last import, each cut to its first 250 characters.
    RowCacheModel& qryInconsistencias() const { return *m_inconsistencias; }

protected:
    qint64 importa(Roteirizador roteirizador, const QString& caminho, int codigoEmpresa,
                   const LeituraRotas& leRotas);

    TDatabase& database() const { return m_database; }
    qint64 tipoDespesaPedagio() const { return idTipoDespesaPedagio.toLongLong(); }

private:
    // FRETE_PADRAO of the routing parameters as they are open now.
    QVariant fretePadrao() const;

    TDatabase& m_database;
    Dialogs& m_dialogos;
    RowCacheModel& m_parametros;
    std::unique_ptr<RowCacheModel> m_inconsistencias;
};

// Opens a return file for reading, or fails saying which file could not be opened and why.
void abreArquivoRetorno(QFile& arquivo);
// Reads a return file from start to end, keeping nothing: a file that cannot be opened or read fails here.
void percorreArquivoRetorno(const QString& caminho);
