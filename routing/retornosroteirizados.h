#pragma once

#include <QString>
#include <optional>

class SqlDialect;
class TDatabase;

// What the routed list does with an imported return.

// Undoes the routing of a return through the host's procedure, in one transaction: the procedure either
// undoes it whole or, refusing, leaves its reason in the return's INCONSISTENCIAS. Gives the error's text
// when the call itself failed (everything it did is then rolled back).
std::optional<QString> desfazRoteirizacao(TDatabase& database, qint64 idRetorno);

// The manifests of a return (:ID_RETORNO) with their vehicle and departure, and the return's orders of one
// manifest (:ID_RETORNO, :ROMANEIO).
QString sqlRomaneiosDoRetorno(const SqlDialect& dialect);
QString sqlPedidosDoRetorno();
