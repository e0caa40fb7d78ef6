#pragma once

#include "jsonexterno.h"

#include <QString>
#include <optional>

// Reading the monitoring platforms' replies, which leJson reads within its depth bound.

// The first member called `nome` (trimmed, ignoring case) of a walk over the reply: the members of an
// object in order, descending into object values and into the first element of array values (an empty
// array, or one whose first element is not an object, ends the whole walk without a match). Members
// holding an object or an array are walked, never matched themselves. The text goes through ASCII first
// (any other character becomes "?"). None when the text is not a JSON object or nothing matches.
std::optional<JsonOrdenado> campoJson(const QString& texto, const QString& nome);

// campoJson's value as text: strings as they are, numbers and booleans as JSON writes them, null as empty.
// Never raises: anything unreadable yields empty text.
QString getCamposJsonString(const QString& texto, const QString& nome);

// A scalar JSON value as text, as getCamposJsonString gives it.
QString textoJson(const JsonOrdenado& valor);

// An id the platform gave for a record: a non-blank string or an integer, as text; empty for anything
// else (null, an empty string, an object...), which is no id.
QString idPlataforma(const QString& texto, const QString& nome);

// A member of an object by its name ignoring case, without walking into other members; null when the
// object has none.
const JsonOrdenado* membroJson(const JsonOrdenado& objeto, const QString& nome);
