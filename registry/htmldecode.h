#pragma once

#include <QString>

// Replaces character references ("&#231;", "&#xE7;") and the named entities of XML and of Latin-1
// ("&amp;", "&ccedil;") by the characters they stand for; anything else is kept as written.
QString decodificaHtml(const QString& text);
