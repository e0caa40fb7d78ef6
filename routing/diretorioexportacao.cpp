/*
 * Only blankness is tested, not whether the folder exists: text of any kind lets the caller go on,
 * and otherwise the call ends in Abort once the message is answered.
 */
#include "diretorioexportacao.h"

#include "dialogs.h"
#include "errors.h"
#include "progress.h"

void exigeDiretorioExportacao(const QString& diretorio, Dialogs& dialogos, Progress& progresso) {
    if (!diretorio.trimmed().isEmpty())
        return;
    dialogos.message(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo "
                                    "Exportação\" nos Parâmetros Venda aba \"Roteirização\". Por favor "
                                    "verifique."),
                     Dialogs::Icon::Error, Dialogs::Buttons::Ok);
    progresso.hide();
    throw Abort();
}
