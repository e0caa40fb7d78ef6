#pragma once

#include <QString>

// The field kinds of the fixed-width router files. Widths count characters.
enum class TipoCampo {
    A, // text: blanks appended up to the width
    N, // numeric text: zeros put in front up to the width; a sign or a point stays where it is
};

// The value trimmed of blanks and control characters at both ends, then padded to the width or cut to its
// first `largura` characters (for N too: a longer number loses its last digits). A folded value first goes
// through removeAcentos with the special characters removed.
QString formataCampo(const QString& valor, TipoCampo tipo, int largura, bool dobra = false);
// n "0" characters: the constant numeric fillers.
QString zeros(int n);
