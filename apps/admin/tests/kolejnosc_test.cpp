// The keyboard order of the program's dialogs and windows: Tab visits the
// controls as they read on screen (row by row, or column by column where a
// window stands in columns). Disabled controls are passed over.
#include "admin_fixture.h"
#include "dia_czytniki.h"
#include "dia_options.h"
#include "dia_system.h"
#include "testing/uklad_okna.h"
#include "frm_grupy.h"
#include "frm_import.h"
#include "frm_lista_plikow.h"
#include "frm_odczyt_zdarzen.h"
#include "frm_pracownicy_edycja.h"
#include "libbind/libbind.h"

#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace admin;

// Readable chains in failure messages.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(" -> ").toStdString() << ']';
}

namespace {

// Owns a created window and borrows a pointer to the control where its Tab chain starts; the
// pointer lives inside `okno`, so it is valid only as long as `okno` is.
struct Okno {
    std::unique_ptr<QWidget> okno;
    QWidget* pierwszy;
};

// Constructs W from the forwarded arguments and looks up its starting control by object name;
// `pierwszy` comes back null when no child has that name, which the test checks before walking the
// chain.
template <class W, class... A>
Okno okno(const char* pierwszy, A&&... a)
{
    auto w = std::make_unique<W>(std::forward<A>(a)...);
    QWidget* p = w->template findChild<QWidget*>(pierwszy);
    return {std::move(w), p};
}

// The reader options window needs a reader list behind it.
class ListaCzytnikow : public ListaCzytnikowOpcji {
public:
    // Just enough of a reader list for diaOptions to be built: a fixed selected key and name,
    // every nonzero number counts as an existing reader, and renaming does nothing.
    QString kluczWybranego() const override { return "C7"; }
    QString nazwaWybranego() const override { return "Brama"; }
    bool JestTakiCzytnik(uint8_t n) override { return n != 0; }
    void Zmien(const QString&, const QString&) override {}
};

class Kolejnosc : public admin_test::AdminFixture {
protected:
    // The library folder is set after the base fixture's own setup, before any window of a case is
    // created.
    void SetUp() override
    {
        AdminFixture::SetUp();
        libbind::setDirectory(ZELVARO_TEST_BIN);
    }
};

TEST_F(Kolejnosc, TabFollowsTheScreen)
{
    // These four outlive every window below: the factories capture them by reference, and `opcje`
    // is built on `czytniki`, so it must be declared after it.
    QTreeWidget grupy;
    ListaCzytnikow czytniki;
    diaOptions opcje(czytniki);
    diaCzytniki listaCzytnikow;
    struct Przypadek {
        const char* nazwa;
        std::function<Okno()> utworz;
        QStringList lancuch;
    };
    // Each case gives the window's name, a factory that builds it, and the object names Tab visits
    // from the first control. A name can repeat, as `cmdZaznacz` does three times, because the
    // chain is compared by name. Disabled controls are absent, which is why frmGrupy lists only
    // adding in its middle column.
    const std::vector<Przypadek> przypadki = {
        {"frmDodajGrupy", [&] { return okno<frmDodajGrupy>("txtGrupa", &grupy); },
         {"txtGrupa", "cmdOk", "cmdAnuluj"}},
        {"frmPracownicyEdycja", [] { return okno<frmPracownicyEdycja>("txtNumer"); },
         {"txtNumer", "txtNazwisko", "txtImię", "cmdOk", "cmdAnuluj"}},
        {"frmNaprawaPlikow", [] { return okno<frmNaprawaPlikow>("txtNumer"); },
         {"txtNumer", "txtNazwisko", "txtImię", "cmdOk", "cmdUsunPlik"}},
        {"diaNewCzytnik", [&] { return okno<diaNewCzytnik>("txtNewNumer", listaCzytnikow); },
         {"txtNewNumer", "txtNewNazwa", "OKButton", "CancelButton"}},
        {"diaCzytniki", [] { return okno<diaCzytniki>("TreeView1"); },
         {"TreeView1", "cmdCzytWew", "cmdZnajdz", "cmdSynchronizuj", "cmdTestuj", "cmdEdytuj",
          "cmdUsun", "cmdDodaj", "cmdZamknij"}},
        {"DiaSystem", [] { return okno<DiaSystem>("cboPorty"); },
         {"cboPorty", "txtSystem", "optCzWewnętrzny(0)", "txtNumerEmulowanego", "chkWzorzecCzasu",
          "chkSygnalizacja", "chkBłądCzasu", "cmdCzas", "OKButton", "CancelButton"}},
        {"diaWyborCzytnika", [&] { return okno<diaWyborCzytnika>("Text1", opcje); },
         {"Text1", "OKButton", "CancelButton"}},
        {"diaPotwierdzImport", [&] { return okno<diaPotwierdzImport>("cmdTak", opcje, "?"); },
         {"cmdTak", "cmdTakWszystkie", "cmdNie", "cmdPrzerwij"}},
        {"frmImport", [] { return okno<frmImport>("txtFormat"); },
         {"txtFormat", "lstPodglad", "cmdWstecz", "cmdNaprzod", "cmdZapiszF", "cmdOdczytajF",
          "cmdImportuj", "cmdKonwertuj", "cmdZamknij"}},
        {"frmOdczytZdarzen", [] { return okno<frmOdczytZdarzen>("lstListaCzytnikow"); },
         {"lstListaCzytnikow", "cmdZaznacz", "cmdZaznacz", "cmdZaznacz", "cmdOdczytaj",
          "cmdPowrót"}},
        // Column by column; with nothing loaded only adding is possible.
        {"frmGrupy", [] { return okno<frmGrupy>("lstListaGrup"); },
         {"lstListaGrup", "cmdDodaj", "lstListaPracownikow", "cmdZapisz", "cmdWyjdz"}},
    };
    for (const Przypadek& p : przypadki) {
        // Failures are labelled with the window's name, since every case shares the single
        // expectation below.
        SCOPED_TRACE(p.nazwa);
        // Each window is created inside its own iteration and destroyed at its end, so no two
        // cases share a window.
        Okno o = p.utworz();
        ASSERT_NE(o.pierwszy, nullptr);
        EXPECT_EQ(testing_support::nazwyLancuchaTab(*o.okno, o.pierwszy), p.lancuch);
        // The window is hidden before the unique_ptr deletes it at the end of the iteration.
        o.okno->hide();
    }
}

} // namespace
