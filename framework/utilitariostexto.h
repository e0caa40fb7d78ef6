#pragma once

#include <QChar>
#include <QString>

// The small text helpers the file writers and the registry consult share.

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
