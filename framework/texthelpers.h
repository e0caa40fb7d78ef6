#pragma once

#include <QString>
#include <QVariant>

// Every occurrence of the search text replaced, left to right, without re-scanning inserted text;
// an empty search text leaves the text unchanged.
QString SubstituiTexto(const QString& text, const QString& search, const QString& replacement);
// Upper case for the letters a to z only; accented letters stay as they are.
QString upperCaseAscii(const QString& text);
// A value as text for the database: numbers with "." as decimal point, texts unchanged, null as empty.
QString variantText(const QVariant& value);
