#pragma once
// The groups and RFID windows on a temporary data tree, with the built base
// library (file-name stems, the progress window) and a clock whose waits
// take no time.
#include "testing/biblioteki.h"
#include "testing/inny_program.h"
#include "admin_fixture.h"
#include "admindata/grupy.h"
#include "admindata/plik_pracownika.h"
#include "globalne.h"
#include "rejestr_okien.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/file.h"
#include "testing/temp_tree.h"

#include <QApplication>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace grupy_test {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

// Texts in tests are UTF-8; the files hold code page 1250.
inline std::string cp(const std::string& utf8) { return platform::utf8ToCp1250(utf8); }

class DaneFixture : public admin_test::AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        ASSERT_TRUE(testing_support::zaladowane(admin_test::binDir(), {libbind::Lib::Velbase}));
        for (const char* dir : {"PERSONEL", "GRP", "PLANY"})
            fs::create_directories(dane() / dir);
        admin::globalne().SciezkaDanych = progDir();
    }
    void TearDown() override
    {
        // Windows left open by a test go before the next one.
        seams::programWindows().unloadAll();
        QApplication::processEvents();
        AdminFixture::TearDown();
    }

    fs::path dane() const { return prog.path() / "DANE"; }
    fs::path personel(const std::string& name) const { return dane() / "PERSONEL" / name; }
    fs::path plikGrup() const { return dane() / "GRP" / "GRP.DAT"; }

    static admindata::EmployeeFile pracownik(const std::string& surname, const std::string& first, uint16_t card,
                                             std::optional<std::string> group)
    {
        admindata::EmployeeFile f;
        f.surname = cp(surname);
        f.firstName = cp(first);
        f.plan = "****";
        if (group)
            f.group = cp(*group);
        f.history = {{1000, card}};
        return f;
    }
    // Writes DANE/PERSONEL/<name> and returns the bytes written.
    std::string zapiszPracownika(const std::string& name, const admindata::EmployeeFile& f)
    {
        const std::string bytes = admindata::zapiszPlikPracownika(f);
        writeFile(personel(name), bytes);
        return bytes;
    }
    // The group field of an employee file as read back (UTF-8).
    std::optional<std::string> grupaWPliku(const std::string& name)
    {
        const admindata::OdczytPliku o = admindata::czytajPlikPracownika(readFile(personel(name)));
        if (!o.plik.group)
            return std::nullopt;
        return platform::cp1250ToUtf8(*o.plik.group);
    }
    void zapiszGrupy(const std::vector<QString>& names)
    {
        std::vector<QString> table{QString()};
        table.insert(table.end(), names.begin(), names.end());
        writeFile(plikGrup(), admindata::plikGrup(table));
    }
    // Column texts of every row, joined with "|".
    static QStringList wiersze(QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join('|');
        }
        return out;
    }
    static QTreeWidgetItem* wiersz(QTreeWidget* list, const QString& first)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == first)
                return list->topLevelItem(i);
        return nullptr;
    }

    platform::FakeClock clock;
    platform::ScopedClock scopedClock{clock};
};

using testing_support::InnyProgram;

} // namespace grupy_test
