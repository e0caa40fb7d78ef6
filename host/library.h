#pragma once

#include <QSqlDatabase>
#include <QString>
#include <exception>

class TF_Erro;
class TDatabase;

// The library's process-wide objects and the work behind its exported entry points.
namespace library {

// The start block, run once: the error dialog, then the shared data module, then the short date format.
// Needs the host's QApplication; when the library is loaded before one exists it runs at the first call.
void load();
bool isLoaded();

// Makes Database1 work on the host's open connection with the host's session parameters.
void DBSync(QSqlDatabase* host);

// Shows an error that ended an entry point through the error dialog, when the library has one.
void mostraErro(const std::exception& error);

// Shows the integration screen (errors reach the error dialog, as in any handler).
void abreTela(bool modal);

// Frees the integration screens still open, the error dialog, then the data module (which lets go of the
// host's connection), and everything else the library left on the host's connection.
void LibExit();

// Reads the host's session rows ("*BDE*" names, in n_value order) as "NAME=value" lines and deletes them.
QStringList readSessionParameters(TDatabase& database);

// The active language from the "LANGUAGE" parameter: 1 when it is missing or not a number.
int languageFrom(const QStringList& parameters);

} // namespace library

extern TF_Erro* F_Erro;
