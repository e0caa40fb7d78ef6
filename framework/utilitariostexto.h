#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

// The small text helpers of the session services, the file writers and the registry consult.

// Replaces the accented letters áàãâä ÁÀÃÂÄ éè ÉÈ íì ÍÌ óòöõô ÓÒÖÕÔ úùü ÚÙÜ ç Ç ñ Ñ by their bare letter;
// other accented letters (ê, Ê, î, û...) stay. With removeEspeciais it also deletes the characters < > ! # $
// % ¨ & * ( ) _ + = { } [ ] ? ; : , | ~ ^ ´ æ Æ ø £ Ø ƒ ª º ¿ ® ½ ¼ ß µ þ ý Ý @ " `.
QString removeAcentos(const QString& texto, bool removeEspeciais);
// n spaces (none for n below 1).
QString espacos(int n);
// The text with every `de` replaced by `para`.
QString trocaCaractere(const QString& texto, QChar de, QChar para);
// The digits 0 to 9 of the text, in order.
QString somenteNumeros(const QString& texto);

// Every occurrence of the search text replaced, left to right, without re-scanning inserted text;
// an empty search text leaves the text unchanged.
QString SubstituiTexto(const QString& text, const QString& search, const QString& replacement);
// Upper case for the letters a to z only; accented letters stay as they are.
QString upperCaseAscii(const QString& text);
// A value as text for the database: numbers with "." as decimal point, texts unchanged, null as empty.
QString variantText(const QVariant& value);
