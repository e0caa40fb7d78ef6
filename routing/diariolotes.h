#pragma once

#include <QList>
#include <QSet>
#include <QString>

class TDatabase;

// One file of a batch as the journal of batches keeps it between the commit of the batch's records and
// the placing of its files.
struct ArquivoDoLote {
    QString idLote;
    int ordem = 0;
    QString temporario; // the hidden file, full path
    QString final;      // the name the records point to, full path
    // The identity of the file at `final` that the operator agreed to replace; empty: replace nothing.
    QString substitui;
};

// The journal of batches (ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR): the batches whose records are committed and
// whose files are not all in place yet.
namespace diariolotes {

// Holds the folder's lock until the transaction ends: two sessions fix their batches' names in turn.
void travaPasta(TDatabase& database, const QString& pasta);
// The final names every batch not yet placed holds, of every company and workstation.
QSet<QString> nomesReservados(TDatabase& database);
void anota(TDatabase& database, int codigoEmpresa, const QList<ArquivoDoLote>& arquivos);

} // namespace diariolotes

// Name, name_1, name_2...: the counter goes before the extension.
QString nomeComContador(const QString& caminho, int contador);
// A name that a file or a link holds now.
bool nomeOcupado(const QString& caminho);

// Places the files of a committed batch, in order, without replacing any file nobody agreed to replace
// (one found at its name gets the next free name, and the journal and the records that named it follow),
// syncs the folders and forgets the batch. A file already placed by an earlier try is left as it is.
// The caller holds the lock of every temporary file of the batch still present. Throws Error.
void colocaLote(TDatabase& database, QList<ArquivoDoLote>& arquivos);

// What dead runs left for the company's folder: every committed batch of the company whose files no live
// run holds is placed, and every temporary file in the folder that no committed batch names and no live
// run holds is removed. Throws Error (the folder unreachable, say).
void acertaLotesPendentes(TDatabase& database, int codigoEmpresa, const QString& pasta);
