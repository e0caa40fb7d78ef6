#pragma once

#include "diariolotes.h"
#include "transacao.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TDatabase;
class TemporarioTravado;

// The files of one remittance (or of one initial-load button), delivered as mail is: each is written
// under a hidden temporary name in the export folder; `registra` makes them durable, fixes their final
// names and records the batch in the transaction that records what the files carry; `confirma` commits
// and then places the files without replacing any and syncs the folder. Until the commit the router sees
// nothing; after it, every file reaches its name, if not in this run then when a workstation next opens
// the screen for the company. Temporary files of a batch that never committed are removed when it ends.
class LoteArquivos final {
public:
    struct Reserva {
        QFile& arquivo;  // the temporary file, open: the writer writes here and never closes it
        QString caminho; // where the file is meant to go, with the platform's separators
    };

    explicit LoteArquivos(QString diretorio);
    ~LoteArquivos();
    LoteArquivos(const LoteArquivos&) = delete;
    LoteArquivos& operator=(const LoteArquivos&) = delete;

    const QString& diretorio() const { return m_diretorio; }

    // Reserves a file named `nome` in the directory (which must exist): the first free of name, name_1,
    // name_2... (before the extension) on disk and in this batch. Throws Error.
    Reserva reserva(const QString& nome);
    // Reserves `nome` to replace the file that the operator agreed to replace, whose identity
    // (identidadeArquivo) was taken when they were asked; empty when no file was there. Any other file
    // found at the name when the batch is placed is kept, and this one takes the next free name.
    Reserva reservaSubstituindo(const QString& nome, const QString& identidadeConcordada);

    // Makes every file durable, fixes the final names (free on disk, in this batch, and among the
    // batches of every workstation not yet placed) and records the batch for the company, in the
    // transaction open on `database`. Throws Error or DatabaseError.
    void registra(TDatabase& database, int codigoEmpresa);
    // Commits the transaction that `registra` wrote into, then places the files. A failure before the
    // commit leaves nothing; after it, the files are placed by the next workstation that settles the
    // company's folder, and the Error says so.
    void confirma(TDatabase& database, Transacao& transacao);
    // For files that no record names (tools and tests of the writers): names fixed and files placed now.
    void confirmaSemRegistro();

    // Where the file reserved as `reservado` (its path, or its bare name) goes, with the platform's
    // separators: its final name once fixed, the reserved one before.
    QString caminhoFinal(const QString& reservado) const;

    // A writer's success message, shown by anunciaSucesso() once the batch is in place and recorded.
    void anunciaAoConcluir(const QString& mensagem) { m_mensagens << mensagem; }
    void anunciaSucesso();

private:
    struct Arquivo;
    Reserva reserva(const QString& nome, bool substitui, const QString& identidadeConcordada);
    const Arquivo* procura(const QString& reservado) const;
    // Free on disk and among this batch's names, `exceto`'s own reservation aside.
    bool nomeLivre(const QString& caminho, const Arquivo* exceto = nullptr) const;
    void fixaNomes(const QSet<QString>& reservados);

    QString m_diretorio;
    QString m_idLote;
    std::vector<std::unique_ptr<Arquivo>> m_arquivos;
    // The batch as the journal holds it, from registra() on.
    QList<ArquivoDoLote> m_linhas;
    QStringList m_mensagens;
    // Committed: its temporary files belong to the journal from then on.
    bool m_comprometido = false;
};

// Writes what `escreve` writes into a batch of its own for the company, records and places it and
// announces its success; returns where the file whose reserved path `escreve` returns was placed.
template <typename Escritor>
QString gravaLote(TDatabase& database, int codigoEmpresa, const QString& diretorio, Escritor&& escreve) {
    LoteArquivos lote(diretorio);
    const QString caminho = escreve(lote);
    Transacao transacao(database);
    lote.registra(database, codigoEmpresa);
    lote.confirma(database, transacao);
    lote.anunciaSucesso();
    return lote.caminhoFinal(caminho);
}

// The same for files that no record names (tools and tests of the writers).
template <typename Escritor> QString gravaLoteSemRegistro(const QString& diretorio, Escritor&& escreve) {
    LoteArquivos lote(diretorio);
    const QString caminho = escreve(lote);
    lote.confirmaSemRegistro();
    lote.anunciaSucesso();
    return lote.caminhoFinal(caminho);
}
