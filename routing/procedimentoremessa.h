#pragma once

#include "arquivoremessa.h"

#include <QStringList>
#include <functional>
#include <span>

class Progress;

// What sets one remittance writer apart within the procedure they all follow.
struct DescricaoRemessa {
    QStringList nomesBase;        // one file per base name, named in this order
    bool escondeProgresso = true; // hide the progress panel after the last row
    QString mensagemSucesso;      // shown after the last row; none when empty
    QString mensagemErro;         // shown, followed by the error's own text, when the writer fails
};

// The procedure of every remittance writer: `abre` closes, binds and opens its queries and gives their
// record count; the directory is created with its parents and the files are named by the server's date;
// `escreveLinha` writes each row into the files while the progress panel follows; the success message
// closes the run. A failure is shown with the writer's error message and the error's text, keeping what
// was written. The files and (through `fecha`) the queries are closed on every path, and the first file's
// path is returned. When a file could not even be created, the caller must not go on as if it had been
// written: after the message the caller's whole operation stops with a silent Abort.
QString
geraArquivosRemessa(Progress& progress, const QString& diretorio, const DescricaoRemessa& descricao,
                    const std::function<int()>& abre,
                    const std::function<void(int linha, std::span<ArquivoRemessa> arquivos)>& escreveLinha,
                    const std::function<void()>& fecha);
