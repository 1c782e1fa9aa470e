/*
 * Gives each administrator test a temporary program folder, scripted seams pointed at that folder
 * with the user "operator" on "PC01", and program-wide values reset before and after the test. The
 * working directory is saved in SetUp and restored in TearDown. bajty builds employee file bytes
 * through the data library's own writer, with a single history entry that pairs a stamp with a
 * card number.
 */
#pragma once
#include "admindata/kontekst.h"
#include "admindata/plik_pracownika.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "seams/scripted.h"
#include "testing/temp_tree.h"

#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace admin_test {

// The folder the build puts the programs and libraries in, unless
// ZELVARO_BIN_DIR names another.
inline std::filesystem::path binDir()
{
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? std::filesystem::path(env) : std::filesystem::path(ZELVARO_TEST_BIN);
}

// A temporary program folder, scripted seams and fresh program-wide values.
class AdminFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved first because a test may change the working directory, and TearDown puts it back.
        oldCwd_ = std::filesystem::current_path();
        // Reset at both ends so a test neither inherits nor leaves behind program-wide values.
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

    // An employee file as the system writes it.
    static std::string bajty(const QString& nazwisko, const QString& imie, int karta,
                             std::optional<QString> grupa = std::nullopt, const std::string& plan = "****",
                             int32_t stamp = 100)
    {
        admindata::EmployeeFile p;
        p.surname = admindata::do1250(nazwisko);
        p.firstName = admindata::do1250(imie);
        p.plan = plan;
        if (grupa)
            p.group = admindata::do1250(*grupa);
        // The card number is cast to 16 bits, so values outside 0..65535 wrap around.
        p.history.push_back({stamp, static_cast<uint16_t>(karta)});
        return admindata::zapiszPlikPracownika(p);
    }

    testing_support::TempDir prog;
    seams::ScriptedSeams seams;
    std::filesystem::path oldCwd_;
};

} // namespace admin_test
