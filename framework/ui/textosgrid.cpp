/*
 * Looks a text up by key, or returns padrao without a data module.
 */
#include "textosgrid.h"

#include "datamodule.h"

QString textoGrid(const QString& chave, const QString& padrao) {
    return DataModule_Library ? DataModule_Library->cxLocalizer.text(chave, padrao) : padrao;
}
