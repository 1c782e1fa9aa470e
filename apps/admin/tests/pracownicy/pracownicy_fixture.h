#pragma once
// The employee windows on a temporary data tree, with the built libraries,
// a test clock and, for the reader tests, the reader simulator on a
// pseudo-terminal with the program's link open on it.
#include "lacze_fixture.h"
#include "admindata/czytniki.h"
#include "admindata/kontekst.h"
#include "admindata/plik_pracownika.h"
#include "frm_lista_plikow.h"
#include "frm_pracownicy.h"
#include "frm_pracownicy_edycja.h"
#include "frm_progress.h"
#include "globalne.h"
#include "libbind/libbind.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "reader_sim/devices.h"
#include "reader_sim/simulator.h"
#include "testing/biblioteki.h"
#include "testing/pty.h"
#include "testing/temp_tree.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }
QT_END_NAMESPACE

namespace pracownicy_test {

namespace fs = std::filesystem;
using seams::Answer;

// Reader command codes as the line carries them.
namespace cmd {
inline constexpr uint8_t SetCard = 7;
inline constexpr uint8_t GetCardGroup = 10;
inline constexpr uint8_t ReaderOff = 17;
inline constexpr uint8_t ReaderOn = 18;
inline constexpr uint8_t GetConfig = 23;
inline constexpr uint8_t ClearPrivilege = 28;
inline constexpr uint8_t SetCardSelect = 29;
inline constexpr uint8_t InternalOff = 33;
inline constexpr uint8_t EndStream = 50;
inline constexpr uint8_t TestCard = 64;
} // namespace cmd

class PracownicyFixture : public admin_test::LaczeFixture {
protected:
    void SetUp() override
    {
        LaczeFixture::SetUp();
        ASSERT_TRUE(testing_support::zaladowane(admin_test::binDir(), {libbind::Lib::Velbase, libbind::Lib::Velcomm}));
        for (const char* dir : {"PERSONEL", "CZYTNIKI", "PLANY", "GRP"})
            fs::create_directories(prog / "DANE" / dir);
        admin::AdminGlobals& g = admin::globalne();
        g.SciezkaDanych = progDir();
        zegar.wall = {2026, 3, 5, 14, 37, 12, 0, 4};
        zakres = std::make_unique<platform::ScopedClock>(zegar);
    }
    void TearDown() override
    {
        platform::setWriteHook(nullptr);
        admin_test::zamknijOkna();
        admin_test::zamknijLacze();
        zatrzymajSymulator();
        zakres.reset();
        LaczeFixture::TearDown();
    }

    fs::path personel() const { return prog / "DANE" / "PERSONEL"; }

    void pracownik(const std::string& nazwa, const QString& nazwisko, const QString& imie, int karta,
                   std::optional<QString> grupa = std::nullopt, const std::string& plan = "****")
    {
        testing_support::writeFile(personel() / nazwa, bajty(nazwisko, imie, karta, grupa, plan));
    }
    admindata::EmployeeFile czytaj(const std::string& nazwa) const
    {
        return admindata::czytajPlikPracownika(testing_support::readFile(personel() / nazwa)).plik;
    }
    std::vector<std::string> pliki() const
    {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(personel()))
            n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }

    // The minute of the test clock as the base library counts it.
    int32_t minutaZegara() const
    {
        const int64_t days = QDate(2000, 1, 1).daysTo(QDate(zegar.wall.year, zegar.wall.month, zegar.wall.day));
        return static_cast<int32_t>(days * 1440 + zegar.wall.hour * 60 + zegar.wall.minute);
    }

    // The employee window as the main window's button leaves it, without the
    // link (no reader in the store).
    admin::frmPracownicy& otworz()
    {
        EXPECT_TRUE(admin::WczytajPracownikowDoOkna());
        admin::frmPracownicy& w = admin::oknoPracownikow();
        w.PrzygotujPoWczytaniu();
        w.show();
        // Each reader's rights come as a stream that ends with a frame nobody
        // answers; let the last one reach the simulator before a test clears
        // its log, or it lands in the next command's log on a busy machine.
        if (sim) {
            if (const int n = w.lstListaCzytnikow->topLevelItemCount(); n > 0) {
                const auto last = static_cast<uint8_t>(w.lstListaCzytnikow->topLevelItem(n - 1)->text(0).toInt());
                sim->waitForCommand(last, cmd::EndStream, 1, 5000);
            }
        }
        return w;
    }
    admin::frmPracownicy& okno() { return admin::oknoPracownikow(); }
    QTreeWidget* lista() { return okno().lstListaPracownikow; }
    QTreeWidget* czytniki() { return okno().lstListaCzytnikow; }
    QString tekst(QTreeWidget* l, int row, int column) { return l->topLevelItem(row - 1)->text(column - 1); }
    QString znacznik(QTreeWidget* l, int row) { return l->topLevelItem(row - 1)->data(0, Qt::UserRole).toString(); }
    QStringList kolumna(QTreeWidget* l, int column)
    {
        QStringList t;
        for (int r = 1; r <= l->topLevelItemCount(); ++r)
            t << tekst(l, r, column);
        return t;
    }
    int wiersz(QTreeWidget* l, const QString& numer)
    {
        for (int r = 1; r <= l->topLevelItemCount(); ++r)
            if (tekst(l, r, 1) == numer)
                return r;
        return 0;
    }
    void zaznacz(QTreeWidget* l, std::initializer_list<int> rows)
    {
        l->clearSelection();
        for (int r : rows)
            l->topLevelItem(r - 1)->setSelected(true);
    }

    // The editor answers as the test says when it opens.
    void edytor(std::function<void(admin::frmPracownicyEdycja&)> f)
    {
        seams.onDialog("frmPracownicyEdycja", [f](QDialog& d) {
            f(static_cast<admin::frmPracownicyEdycja&>(d));
            return d.result();
        });
    }
    static void wpisz(admin::frmPracownicyEdycja& ed, const QString& numer, const QString& nazwisko,
                      const QString& imie)
    {
        ed.txtNumer->setText(numer);
        ed.txtNazwisko->setText(nazwisko);
        ed.txtImie->setText(imie);
        QTest::mouseClick(ed.cmdOk, Qt::LeftButton);
    }

    // The serial line with the simulated readers, and the program's link.
    void polacz()
    {
        uruchomSymulator(kPort);
        if (!sim)
            return;
        admin::globalne().ustawienia.port = QString::number(kPort);
        admin_test::otworzLacze(kPort);
    }
    // A reader in the store and on the line; `prawa` its rights by card.
    void czytnik(uint8_t numer, const QString& nazwa, std::map<int, uint8_t> prawa = {})
    {
        ASSERT_TRUE(admindata::DodajCzytnik(kontekst(), numer, nazwa, true));
        readersim::withDeviceState(*sim, numer, [&](readersim::Device&, readersim::DeviceState& s) {
            for (auto [card, right] : prawa)
                s.reader.rights[static_cast<size_t>(card)] = right;
        });
    }
    uint8_t prawo(uint8_t reader, int card)
    {
        uint8_t v = 0;
        readersim::withDeviceState(*sim, reader, [&](readersim::Device&, readersim::DeviceState& s) {
            v = s.reader.rights[static_cast<size_t>(card)];
        });
        return v;
    }
    bool wlaczony(uint8_t reader)
    {
        bool on = false;
        readersim::withDeviceState(*sim, reader,
                                   [&](readersim::Device&, readersim::DeviceState& s) { on = s.reader.on; });
        return on;
    }
    // The commands the reader received since the log was cleared.
    std::vector<uint8_t> polecenia(uint8_t reader) { return sim->commands(reader); }

    static constexpr int kPort = 9;
    platform::FakeClock zegar;
    std::unique_ptr<platform::ScopedClock> zakres;
};

} // namespace pracownicy_test
