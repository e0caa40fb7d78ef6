#pragma once

#include "database.h"
#include "gridlocalizer.h"
#include "languagedispatcher.h"

// The shared data module: the one connection "Data_Base", the language dispatcher and the grids'
// translation table. One instance lives from the library's load until LibExit.
class TDataModule_Library final {
public:
    TDataModule_Library();
    ~TDataModule_Library();

    TDatabase Database1;
    TsiLangDispatcher siLangDispatcher_Main;
    GridLocalizer cxLocalizer;

    // Makes the company the database session's current company.
    void SetEmpresa(double codigoEmpresa);

private:
    void DataModuleCreate();
    void Database1AfterConnect(TDatabase& database);
};

// The instance the library's code reaches by name; set at load, cleared by LibExit.
extern TDataModule_Library* DataModule_Library;

// Database1 of the current data module; throws when the library has no data module.
TDatabase& Database1();
