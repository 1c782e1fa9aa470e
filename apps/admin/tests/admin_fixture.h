#pragma once
#include "globalne.h"
#include "rejestr_okien.h"
#include "seams/scripted.h"
#include "testing/temp_tree.h"

#include <QDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace admin_test {

// A temporary program folder, scripted seams and fresh program-wide values.
class AdminFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldCwd_ = std::filesystem::current_path();
        admin::resetGlobalne();
        seams.setProgramDir(QString::fromStdString(prog.path().string()));
        seams.setUser("operator", "PC01");
    }
    void TearDown() override
    {
        std::filesystem::current_path(oldCwd_);
        admin::resetGlobalne();
    }
    QString progDir() const { return QString::fromStdString(prog.path().string()); }
    const seams::BoxRecord& lastBox() const { return seams.boxes.back(); }

    testing_support::TempDir prog;
    seams::ScriptedSeams seams;
    std::filesystem::path oldCwd_;
};

} // namespace admin_test
