#pragma once

// The entry points the ERP finds by name in the loaded library (C linkage, no exceptions across them).

class QSqlDatabase;

#define ZORVA_EXPORT extern "C" __attribute__((visibility("default")))

// Takes the ERP's open connection and its session rows; the first and third arguments are unused.
ZORVA_EXPORT void DBSync(void*, QSqlDatabase* host, void*);
// Shows the integration screen, modal when `modal` is not zero; the first argument is unused.
ZORVA_EXPORT void Ex_F_IntegracaoPedidosRoteirizacao(void*, unsigned char modal);
// Frees everything the library holds before the ERP unloads it.
ZORVA_EXPORT void LibExit();
