#pragma once

#include <QChar>
#include <QString>

// The field texts the remittance flow puts into the generic router's records.

// The pad character put in front until the text has n characters, then its first n characters.
QString preencheEsquerda(const QString& texto, int n, QChar caractere = u' ');
// The pad character appended until the text has n characters, then its first n characters.
QString preencheDireita(const QString& texto, int n, QChar caractere = u' ');
// A weight or quantity as "000000000.000000" with the library's decimal separator: 12.5 gives
// "000000012,500000".
QString formataQuantidadeRoteirizador(double valor);
