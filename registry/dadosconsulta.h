#pragma once

#include <QString>
#include <optional>

class TDatabase;

// The relay service settings of a company (ZORVA_NFE.PARAMETROS) and the company's own CNPJ.
// The password is only ever sent to the relay: never written to a log, a message or the screen.
struct ParametrosEdoc {
    QString cnpjEmpresa;
    QString host;
    QString porta;
    QString grupo;
    QString usuario;
    QString senha;
};

// The settings of the database session's company, or nothing when it has none.
std::optional<ParametrosEdoc> leParametrosEdoc(TDatabase& database);

// The digits of the state registration that the customer file holds for a CNPJ (compared by its
// digits); empty when no customer has it.
QString inscricaoEstadualCliente(TDatabase& database, const QString& cnpj);

// The name of the city with that IBGE code in that state; empty when there is none.
QString cidadePorIbge(TDatabase& database, const QString& codigoIbge, const QString& uf);
