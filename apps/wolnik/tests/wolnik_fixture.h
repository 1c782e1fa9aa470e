/*
 * Prepares each days-off window test. SetUp builds a temporary program folder with a link to the
 * base library and an empty DANE/PLANY tree. It redirects system-scope INI settings to a temporary
 * folder holding a package name, gives the seams a user and program folder, and makes the fake
 * clock current. TearDown puts back the clock, clears the write hook, frees a lock taken by
 * zablokujJakoInny, restores the working directory and resets the globals. Helpers encode
 * WOLNE.DAT records, read the list back as texts, add rows and script the day dialog.
 */
#pragma once
// The days-off editor on a temporary program folder holding the base
// library and a data tree DANE/PLANY, with scripted seams and a fake clock.
#include "dniwolne/dniwolne.h"
#include "frm_edycja_dnia.h"
#include "frm_root.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "seams/scripted.h"
#include "testing/biblioteki.h"
#include "testing/temp_tree.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Texts print as texts in failure messages.
inline void PrintTo(const QString& tekst, std::ostream* os) { *os << '"' << tekst.toStdString() << '"'; }
// Items are joined with "\", \"" inside outer quotes, so a list of a and b prints as "a", "b".
inline void PrintTo(const QStringList& lista, std::ostream* os)
{
    *os << '"' << lista.join("\", \"").toStdString() << '"';
}

namespace wolnik_test {

namespace fs = std::filesystem;

inline fs::path binDir()
{
    // The environment variable, when set, overrides the build-time folder.
    const char* env = std::getenv("ZELVARO_BIN_DIR");
    return env ? fs::path(env) : fs::path(ZELVARO_TEST_BIN);
}

// MinuteTime of 00:00 of a day (the base library's calendar: 0 = 01-01-2000).
inline int32_t dzien(int d, int m, int y)
{
    // The library takes year, month, day, with hour and minute 0, so the day-first arguments are
    // reordered here.
    return libbind::velbase().ZGRB_DateToLong(y, static_cast<uint8_t>(m), static_cast<uint8_t>(d), 0, 0);
}

class Wolnik : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recorded first: TearDown undoes nothing while this is empty.
        oldCwd_ = fs::current_path();
        ASSERT_TRUE(testing_support::zaladowane(binDir(), {libbind::Lib::Velbase}));
        wolnik::resetGlobalne();
        fs::create_symlink(binDir() / "libvelbase.so", prog / "libvelbase.so");
        fs::create_directories(prog / "DANE" / "PLANY");
        seams.setProgramDir(QString::fromStdString(prog.path().string()));
        seams.setUser("kierownik", "PC02");
        // The file written next sits where QSettings looks up system-scope INI settings by
        // organization and application name.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                           QString::fromStdString(settings.path().string()));
        testing_support::writeFile(settings / "Morvela" / "Morvela RCP.ini",
                                   "[General]\nPakiet=Pakiet testowy\n");
        // The previous clock is kept for TearDown to reinstate.
        previousClock_ = platform::setClock(&clock);
    }
    void TearDown() override
    {
        if (oldCwd_.empty())
            return;
        platform::setWriteHook(nullptr);
        platform::setClock(previousClock_);
        if (obcaBlokada_ != -1)
            libbind::velbase().ZGRB_DeleteLock(obcaBlokada_);
        // A test that changes the working directory does not carry it into the next one.
        fs::current_path(oldCwd_);
        wolnik::resetGlobalne();
    }

    fs::path plik() const { return prog / "DANE" / "PLANY" / "WOLNE.DAT"; }
    static std::string rekord(int32_t data, const QString& opis, bool roczny)
    {
        return dniwolne::Koduj(dniwolne::Zbuduj(data, opis, roczny));
    }

    // Loads the window; the start-up must pass.
    void zaladuj()
    {
        // The load must succeed and must not have asked the seams to end the program.
        ASSERT_TRUE(okno.Form_Load());
        ASSERT_TRUE(seams.ends.empty());
    }

    // Another program holds the data lock as "operator z PC01".
    void zablokujJakoInny()
    {
        libbind::SetDir((prog / "DANE").string());
        // The handle is kept so TearDown can delete the lock even after a failed test.
        obcaBlokada_ = libbind::CreateLock("EditFree", "FreeDays", "operator z PC01");
        ASSERT_NE(obcaBlokada_, -1);
    }

    QStringList wiersze() const { return wiersze(okno); }
    // The rows of a window's list, "date|description|kind" each.
    static QStringList wiersze(const wolnik::frmRoot& w)
    {
        // Static so a second window made by a test can be read the same way as okno.
        QStringList rows;
        for (int r = 0; r < w.lstDniWolne->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = w.lstDniWolne->topLevelItem(r);
            rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        }
        return rows;
    }
    QStringList zaznaczone() const
    {
        QStringList rows;
        for (int r = 0; r < okno.lstDniWolne->topLevelItemCount(); ++r)
            if (okno.lstDniWolne->topLevelItem(r)->isSelected())
                rows << okno.lstDniWolne->topLevelItem(r)->text(0);
        return rows;
    }
    // Adds a row as the file's reading does, optionally selected.
    void dodajWiersz(int d, int m, int y, const QString& opis, bool roczny, bool selected = false)
    {
        // The date shows as dd-MM-yyyy and its MinuteTime is stored under kRolaDaty in column 0; a
        // yearly day shows "Roczny", any other a dashed kind.
        auto* item = new QTreeWidgetItem(QStringList{QDate(y, m, d).toString("dd-MM-yyyy"), opis,
                                                     roczny ? "Roczny" : "--------"});
        item->setData(0, wolnik::frmRoot::kRolaDaty, dzien(d, m, y));
        okno.lstDniWolne->addTopLevelItem(item);
        // Selected only after joining the list: an item outside a tree has no selection model to
        // hold the state.
        item->setSelected(selected);
    }
    std::vector<QString> teksty() const
    {
        std::vector<QString> t;
        for (const auto& b : seams.boxes)
            t.push_back(b.text);
        return t;
    }
    // What the day dialog does when it opens next.
    void naDialog(std::function<void(wolnik::frmEdycjaDnia&)> action)
    {
        // The handler runs the action on the dialog and returns its result, so the action decides
        // it by calling accept or reject.
        seams.onDialog("frmEdycjaDnia", [action](QDialog& d) {
            action(static_cast<wolnik::frmEdycjaDnia&>(d));
            return d.result();
        });
    }

    testing_support::TempDir prog;
    testing_support::TempDir settings;
    seams::ScriptedSeams seams;
    platform::FakeClock clock;
    // Built with the fixture, before SetUp runs, so its constructor sees neither the temporary
    // folders nor the fake clock.
    wolnik::frmRoot okno;

private:
    fs::path oldCwd_;
    platform::Clock* previousClock_ = nullptr;
    ZgrLockHandle obcaBlokada_ = -1;
};

} // namespace wolnik_test
