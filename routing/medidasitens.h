#pragma once

#include <QString>

class SqlDialect;

// The measures of one order item, as SQL over the item (alias i) and its product (alias pr), shared by the
// order lists and the remittance queries so that both count volumes, weights and values alike.

// When a shipped item counts its shipped quantity as its units.
enum class UnidadesExpedidas {
    Sempre,              // whenever it is shipped
    ForaDoModoEmbarqueB, // only when, besides, it was shipped other than in mode "B"
};

// Volumes: the shipped quantity of a shipped item (its quantity when that is empty or 0); else the quantity
// of an item sold by unit (1 when empty); else quantity / average weight, at least 1. Fails, as the host's
// database does, on an item by weight without any weight.
QString unidadesItem(const SqlDialect& dialect, UnidadesExpedidas expedidas);
// True for an item whose volumes that division would take with no weight to divide by.
QString semPesoParaVolumes(UnidadesExpedidas expedidas);
// Weight: the weighed quantity of an item shipped other than in mode "B" (its quantity when that is empty
// or 0); else quantity × average weight for a unit item; else the quantity (0 when empty).
QString pesoItem();
// Value at the unit price, by the same cases and whether the product is weighed in kilograms; may be null.
QString valorItem();
