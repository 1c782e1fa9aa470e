/*
 * DaneTest gives each test a fresh temporary data tree and a context k pointed at it. File errors
 * reported through k are recorded in bledy instead of shown. A fake clock is installed for the
 * test's lifetime, and the working directory is restored afterwards. The static builders make
 * employee files from UTF-8 test texts converted to code page 1250, and zapiszPracownika writes
 * them into PERSONEL.
 */
#pragma once
// Shared test fixture: a data tree, the scripted seams, a fake clock, a
// recording file-error table, and builders of employee files.
#include "testing/inny_program.h"
#include "admindata/kontekst.h"
#include "admindata/plik_pracownika.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/le.h"
#include "seams/scripted.h"
#include "testing/temp_tree.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace admindata_test {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

struct ZgloszonyBlad {
    int number;
    std::string fileName;
    bool show;
};

class DaneTest : public ::testing::Test {
protected:
    // scopedClock_ is declared after clock, so the clock it installs is already constructed.
    DaneTest() : scopedClock_(clock)
    {
        const char* bin = std::getenv("ZELVARO_BIN_DIR");
        // An empty ZELVARO_BIN_DIR counts as unset and falls back to the built-in directory.
        libbind::setDirectory(bin && *bin ? bin : ADMINDATA_BIN_DIR);
        // Saved so the destructor can restore it even when the code under test changes the
        // directory and a check fails.
        savedCwd_ = fs::current_path();
        k.sciezkaDanych = tree.path().string();
        // Every report is kept and the call answers true. The third argument is ignored.
        k.raportujBlad = [this](int n, const std::string& name, const std::string&, bool show) {
            bledy.push_back({n, name, show});
            return true;
        };
    }
    ~DaneTest() override { fs::current_path(savedCwd_); }

    // With no argument the DANE root itself is returned.
    fs::path dane(const std::string& rel = {}) const { return rel.empty() ? tree.dane() : tree.dane() / rel; }

    // Texts in tests are UTF-8; files hold code page 1250.
    static std::string cp(const std::string& utf8) { return platform::utf8ToCp1250(utf8); }

    static admindata::EmployeeFile pracownik(const std::string& surname, const std::string& first,
                                             std::vector<admindata::CardHistoryRecord> history,
                                             std::string plan = "****",
                                             std::optional<std::string> group = std::nullopt)
    {
        admindata::EmployeeFile f;
        f.surname = cp(surname);
        f.firstName = cp(first);
        f.plan = cp(plan);
        // Without a group the optional stays empty, so the written file has no group field.
        if (group)
            f.group = cp(*group);
        f.history = std::move(history);
        return f;
    }
    void zapiszPracownika(const std::string& name, const admindata::EmployeeFile& f)
    {
        writeFile(dane("PERSONEL") / name, admindata::zapiszPlikPracownika(f));
    }

    testing_support::TempDataTree tree;
    platform::FakeClock clock;
    seams::ScriptedSeams seams;
    admindata::Kontekst k;
    std::vector<ZgloszonyBlad> bledy;

private:
    platform::ScopedClock scopedClock_;
    fs::path savedCwd_;
};

using testing_support::InnyProgram;

} // namespace admindata_test
