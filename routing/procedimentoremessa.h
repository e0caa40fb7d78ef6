#pragma once

#include "arquivoremessa.h"

#include <QStringList>
#include <functional>
#include <span>

class LoteArquivos;
class Progress;

// What sets one remittance writer apart within the procedure they all follow.
struct DescricaoRemessa {
    QStringList nomesBase;        // one file per base name, named in this order
    bool escondeProgresso = true; // hide the progress panel after the last row
    QString mensagemSucesso;      // announced once the batch is in place; none when empty
    QString mensagemErro;         // shown, followed by the error's own text, when the writer fails
};

// The procedure of every remittance writer: `abre` closes, binds and opens its queries and gives their
// record count; the batch's directory is created with its parents and the files are named by the server's
// date; `escreveLinha` writes each row into the files while the progress panel follows. The queries
// (through `fecha`) and the files are closed on every path, and the first file's reserved path is
// returned. A failure is shown with the writer's error message and the error's text, and then ends the
// caller's whole operation with a silent Abort: nothing of a batch with a failed file is ever placed.
QString
geraArquivosRemessa(Progress& progress, LoteArquivos& lote, const DescricaoRemessa& descricao,
                    const std::function<int()>& abre,
                    const std::function<void(int linha, std::span<ArquivoRemessa> arquivos)>& escreveLinha,
                    const std::function<void()>& fecha);
