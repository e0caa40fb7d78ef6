#pragma once

#include "datamodule.h"
#include "hostdatabase.h"

#include <memory>

// A database test with the library's data module adopting the test's connection, as after DBSync.
class LibraryDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_module = std::make_unique<TDataModule_Library>();
        DataModule_Library = m_module.get();
        m_module->Database1.adopt(db());
    }
    void TearDown() override {
        DataModule_Library = nullptr;
        m_module.reset();
        DatabaseTest::TearDown();
    }
    TDataModule_Library& module() { return *m_module; }

private:
    std::unique_ptr<TDataModule_Library> m_module;
};
