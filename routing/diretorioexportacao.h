#pragma once

#include <QString>

class Dialogs;
class Progress;

// Stops the operation before any file when the export folder parameter (CAMINHO_GRAVACAO_ARQUIVO_EXP) is
// empty or blank: the operator is told where to set it, the progress panel is hidden and a silent Abort
// raised. A blank folder would otherwise be taken relative to the workstation's working folder.
void exigeDiretorioExportacao(const QString& diretorio, Dialogs& dialogos, Progress& progresso);
