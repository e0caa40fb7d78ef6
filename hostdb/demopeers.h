#pragma once

#include <QSqlDatabase>
#include <QString>

namespace hostdb {

// Where the demo's outside services and folders are on this machine.
struct DemoPeers {
    // The registry relay on 127.0.0.1; 0 leaves the relay rows as they are.
    int relayPort = 0;
    // The monitoring platform, "http://127.0.0.1:port"; empty leaves the console rows as they are.
    QString platformUrl;
    // Each company's remittance folder becomes <exportRoot>/empresa-<code>, created when missing; empty
    // leaves the folders.
    QString exportRoot;
};

// Points the demo companies' registry relay rows, integration console resources and export folders at
// the fake services and folders of this run. Throws hostdb::Failure.
void pointDemoAtPeers(QSqlDatabase& db, const DemoPeers& peers);

} // namespace hostdb
