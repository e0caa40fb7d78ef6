#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace hostdb {

struct DemoOptions {
    int orders = 2000; // orders to create; items are about five per order
    quint32 seed = 1;  // the same seed and size give the same data
    QDate today = {};  // orders fall in the 60 days up to this day; the current date when null
    // Older orders, as a company accumulates over the years: issued before those 60 days (and delivered
    // and billed before them too), every one sent, most on a manifest, many billed. They are drawn after
    // the others, so the orders of the 60 days are the same with or without them; customers and products
    // follow `orders` alone.
    int historyOrders = 0;
};

struct DemoSummary {
    int companies = 0;
    int customers = 0;
    int products = 0;
    int orders = 0; // with the history orders
    int items = 0;
    int vehicles = 0;
    int manifests = 0;
    QString describe() const;
};

// Fills an empty host database (either backend) with deterministic demo data: companies 1 to 5 with
// routing layouts 1 to 5 and one company without parameters, customers, products, orders of the last
// 60 days in every situation, vehicles, owners, carriers, suppliers, expense types, integration console
// accounts and the registry relay parameters. Runs in one transaction; throws hostdb::Failure.
DemoSummary generateDemoData(QSqlDatabase& db, const DemoOptions& options);

} // namespace hostdb
