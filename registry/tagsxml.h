#pragma once

#include <QString>
#include <QStringList>

// The registry reply is read as text, by tag name, the way the relay's answers have always been read.

// True when the substring occurs in the text.
bool FindString(const QString& substring, const QString& text);
// The text between the first "<tag>" and the first "</tag>"; empty when either is missing.
QString GetValueTag(const QString& tag, const QString& xml);
// The contents of every <tag>...</tag> element, in order.
QStringList elementos(const QString& tag, const QString& xml);
