#pragma once

#include <QString>
#include <QUrl>

struct ParametrosEdoc;

// The relay's address for one consult: the base address (with "http://" when the host names no scheme),
// the port, the path and the query.
QUrl urlConsultaCadastro(const ParametrosEdoc& parametros, const QString& documento, const QString& uf);

// Asks the relay about a document in a state and returns the reply's text, read in its declared charset.
// A network failure, a consult longer than `tempoLimite` milliseconds (silent or not), a reply over 1 MiB or
// a refusal of the relay raises an Error with the reason.
QString consultaRelay(const ParametrosEdoc& parametros, const QString& documento, const QString& uf,
                      int tempoLimite);
