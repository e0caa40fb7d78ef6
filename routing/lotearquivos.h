#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The files of one remittance (or of one initial-load button): each is written under a hidden temporary
// name in the export directory and put into place only once every file of the batch is complete, so a
// router never reads a partial file and a failed remittance leaves nothing behind. Temporary files that
// were never placed are removed when the batch ends.
class LoteArquivos final {
public:
    // What placing a file does when its name is taken.
    enum class NomeOcupado {
        ProximoLivre, // the first free of name, name_1, name_2... (before the extension)
        Substitui,    // the operator chose to replace the file
    };

    struct Reserva {
        QString temporario; // where the writer writes
        QString caminho;    // where the file is meant to go, with the platform's separators
    };

    explicit LoteArquivos(QString diretorio);
    ~LoteArquivos();
    LoteArquivos(const LoteArquivos&) = delete;
    LoteArquivos& operator=(const LoteArquivos&) = delete;

    const QString& diretorio() const { return m_diretorio; }

    // Reserves a file named `nome` in the directory (which must exist) and creates its empty temporary
    // file. With ProximoLivre the name is the first one free on disk and in this batch. Throws Error.
    Reserva reserva(const QString& nome, NomeOcupado regra);

    // Puts every file into place, in the order reserved. A name taken meanwhile gives the next free one
    // (or is replaced, as reserved). On a failure the files placed so far are removed and Error is raised.
    void confirma();
    // Removes the files placed by confirma(): what they carry could not be recorded as sent.
    void desfaz();
    // Where the file reserved as `reservado` (its path, or its bare name) is now, with the platform's
    // separators; the reserved path itself before confirma().
    QString caminhoFinal(const QString& reservado) const;

    // A writer's success message, shown by anunciaSucesso() once the batch is in place and recorded.
    void anunciaAoConcluir(const QString& mensagem) { m_mensagens << mensagem; }
    void anunciaSucesso();

private:
    struct Arquivo {
        QString temporario;
        QString pedido;    // the name asked for, before any counter; clean path, '/' separators
        QString reservado; // likewise
        QString final;     // empty until placed
        NomeOcupado regra;
    };
    const Arquivo* procura(const QString& reservado) const;
    bool nomeLivre(const QString& caminho) const;
    QString coloca(Arquivo& arquivo) const;

    QString m_diretorio;
    std::vector<Arquivo> m_arquivos;
    QStringList m_mensagens;
};

// Writes what `escreve` writes into `lote` as a batch of its own, places it and announces its success;
// returns where the file whose reserved path `escreve` returns was placed.
template <typename Escritor> QString gravaLote(const QString& diretorio, Escritor&& escreve) {
    LoteArquivos lote(diretorio);
    const QString caminho = escreve(lote);
    lote.confirma();
    lote.anunciaSucesso();
    return lote.caminhoFinal(caminho);
}
