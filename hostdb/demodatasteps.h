#pragma once

// The steps of the demo data generator, one source file each, and what they hand each other.
#include "demodatarandom.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace hostdb::demo {

struct Context {
    QSqlDatabase& db;
    DemoRandom random;
    QDate today;
};

// Companies 1 to 5 route with the layout of the same number; company 6 has no routing parameters.
constexpr int companies = 6;
constexpr int routedCompanies = 5;

// Keys of ZORVA_VEN.ENTIDADE by kind: the base plus the company, carrier, supplier or customer code.
constexpr qint64 companyEntities = 0;
constexpr qint64 carrierEntities = 100;
constexpr qint64 supplierEntities = 200;
constexpr qint64 customerEntities = 1000;

// Master data the orders refer to by code, 1 to the count.
constexpr int representatives = 12;
constexpr int orderCategories = 5;

// Toll expense types of ZORVA_FRO.TIPO_DESPESA, one that needs approval and one that does not.
constexpr qint64 tollNeedingApproval = 1;
constexpr qint64 tollApproved = 2;

QString companyCgc(int company);
QString exportFolder(int company);
// A CNPJ or CPF with valid check digits, formatted as the host's forms write it.
QString formattedCnpj(qint64 base, int branch);
QString formattedCpf(qint64 base);

struct Customer {
    std::vector<qint64> deliveryLocations;
};

struct Product {
    bool soldByWeight = false;   // measured in KG rather than units or boxes
    bool netWeightKnown = false; // PESO_LIQUIDO is set
    int gramsPerUnit = 0;        // the weight of one unit, whether or not PESO_LIQUIDO says it
    int priceCents = 0;
};

struct OrderCounts {
    int orders = 0;
    int items = 0;
    int sent = 0;      // rows of ZORVA_VEN.PEDIDO_INTEGRACAO, keyed 1 to sent
    int manifests = 0; // rows of ZORVA_VEN.ROMANEIO, keyed 1 to manifests
};

// Companies, routing and relay parameters, permissions, suppliers, the integration console, the
// operator wording of errors and the host configuration.
void writeSettings(Context& context);
// States, cities, sales regions, representatives, customer and registration types, customers with
// their entities and delivery locations.
std::vector<Customer> writeCustomers(Context& context, int count);
// Families, groups, materials and products.
std::vector<Product> writeProducts(Context& context, int count);
// Vehicles with their models, denominations, owners, fleet types and assets; carriers; expense types.
int writeFleet(Context& context);
// Order categories, orders with their items, and the orders already sent; then the history orders
// (see DemoOptions) with their manifests.
OrderCounts writeOrders(Context& context, const std::vector<Customer>& customers,
                        const std::vector<Product>& products, int count, int history);

} // namespace hostdb::demo
