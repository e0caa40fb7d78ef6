#pragma once

#include <QString>

// The grids' own texts (filter editor, print preview), through the host's grid translation table when
// the data module loaded one; the built-in Portuguese text otherwise.
QString textoGrid(const QString& chave, const QString& padrao);
