#pragma once

#include <QString>
#include <QStringView>

// A number field of a router's return file: "." as the decimal separator, no thousands separator,
// surrounding blanks ignored. A blank or non-numeric field is an Error naming the field and the line,
// since importing a route with a guessed value would be worse than refusing the file.
double numeroRetorno(QStringView campo, const QString& nomeCampo, int linha);

// A whole-number field (an order, a loading order, a route): as numeroRetorno, and a number with a
// fraction is an Error too, since no order or position has one.
qint64 inteiroRetorno(QStringView campo, const QString& nomeCampo, int linha);

// Whether the field holds what inteiroRetorno reads without error.
bool ehInteiroRetorno(QStringView campo);

// A loading order field: a whole number that fits the loading order columns of the host (32-bit
// integers), so that a larger one fails naming its line and field on every backend alike.
qint64 ordemCarregamentoRetorno(QStringView campo, int linha);
