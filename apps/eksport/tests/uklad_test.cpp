// The windows as a user first meets them: the lists show the usual longest
// names whole at the first size, the export editor stays on the screen with
// the longest format definition, the keyboard order reads the window as the
// screen does, and the shared mnemonic of "&Ok" and "&Odznacz" only moves
// the focus.
#include "admindata/plik_pracownika.h"
#include "eksport_fixture.h"
#include "eksporty.h"
#include "eksportuj.h"
#include "etykieta_skracana.h"
#include "formaty/formaty.h"
#include "frm_edycja_eksportu.h"
#include "frm_root.h"
#include "libbind/libbind.h"
#include "testing/uklad_okna.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace eksport;
using namespace eksport_test;
using testing_support::lancuchTabJakEkran;

namespace {

// The surname is the widest cell of its column; the first test needs it visible in full at the
// list's first size.
const QString kNazwisko = "Grzegorzewska-Ślązak";  // 20 letters
const QString kImie = "Maksymilian";
const QString kGrupa = "Dział administracji";
const QString kCzytnik = "Brama główna - wejście";
const QString kEksport = "Eksport kadr z pełnym zakresem";  // 30 characters, the most a name holds
const QString kFormat = "Format kadrowo-płacowy RCP";
// This is the format's definition: the widest cell of the format list's definition column, and the
// format of the listed export.
const QString kDefinicja = "RRRR$-$MM$-$DD$;$gg$:$mm$;$KKK$;$O";

class Uklad : public EksportFixture {
protected:
    // Builds the fixture data: a long employee and a short one, reader 003 flagged RCP, one
    // format, and export 000.EXP using it. It then loads the main window's lists with sorting on.
    Uklad()
    {
        const char* bin = std::getenv("ZELVARO_BIN_DIR");
        libbind::setDirectory(bin && *bin ? bin : ZELVARO_TEST_BIN);
        pracownik(7, kNazwisko.toStdString(), kImie.toStdString(), kGrupa.toStdString());
        // The short employee has an empty group, so each column must size to the longest of
        // several rows.
        pracownik(12, "Ek", "Ola", "");
        fs::create_directories(prog.dane() / "CZYTNIKI" / "Czytnik.003");
        // NAZWA.DAT holds the reader's name, cp-encoded, with a CRLF ending. The empty RCP.FLG
        // makes the reader list's third column show "Tak".
        writeFile(prog.dane() / "CZYTNIKI" / "Czytnik.003" / "NAZWA.DAT", cp(kCzytnik.toStdString()) + "\r\n");
        writeFile(prog.dane() / "CZYTNIKI" / "Czytnik.003" / "RCP.FLG", "");
        exportfile::ExportFormat f;
        // The name goes through cp like the reader's name; the definition is written as it stands.
        f.name = cp(kFormat.toStdString());
        f.definition = kDefinicja.toStdString();
        writeFile(eksporty("FORMAT.DAT"), exportfile::encodeFormat(f));
        definicja("000.EXP", kEksport.toStdString(), kFormat.toStdString());
        okno.WczytajListy();
        okno.ustawSortowanie(true);
    }
    // The editor of the listed export, as Edytuj opens it.
    std::unique_ptr<frmEdycjaEksportu> edytor()
    {
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void. The globals are set before the window is built, as Edytuj leaves them, on row 1.
        EXPECT_TRUE(CzytajEksport("000.EXP", globalne().BiezacyEksport));
        globalne().FlagaDodawania = false;
        globalne().EdytowanyWiersz = 1;
        return std::make_unique<frmEdycjaEksportu>(&okno);
    }

    frmRoot okno;
};

TEST_F(Uklad, ListsShowTheirColumnsWholeAtTheFirstSize)
{
    // f outlives the cases, since the frmListaFormatow lambda captures it by reference.
    formaty::Formaty f = formatyProgramu();
    struct Przypadek {
        const char* okno;
        std::function<std::unique_ptr<QWidget>()> otworz;
        const char* lista;
        QStringList komorki;  // the longest cell of each column
    };
    const std::vector<Przypadek> przypadki = {
        {"frmRoot", [] { return std::unique_ptr<QWidget>(); }, "lstEksport", {kEksport, kFormat}},
        {"frmEdycjaEksportu", [this] { return edytor(); }, "lstListaCzytnikow", {"003", kCzytnik, "Tak"}},
        {"frmEdycjaEksportu", [this] { return edytor(); }, "lstListaPracownikow", {"007", kNazwisko, kImie, kGrupa}},
        {"frmListaFormatow",
         [&f] {
             auto w = std::make_unique<formaty::frmListaFormatow>(f);
             formaty::WypelnijListeFormatow(*w);
             return w;
         },
         "lstFormat", {kFormat, kDefinicja, "NIE"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.okno) + " " + p.lista);
        // A null window means the case uses the fixture's main window.
        std::unique_ptr<QWidget> wlasne = p.otworz();
        QWidget& w = wlasne ? *wlasne : okno;
        w.show();
        // Posted layout and resize events are delivered before any width is measured.
        QApplication::sendPostedEvents();
        auto* lista = w.findChild<QTreeWidget*>(p.lista);
        ASSERT_TRUE(lista);
        // The column count must match, so komorki[c] stays in range.
        ASSERT_EQ(lista->columnCount(), p.komorki.size());
        for (int c = 0; c < lista->columnCount(); ++c) {
            SCOPED_TRACE(lista->headerItem()->text(c).toStdString());
            // Without the row, a passing width check would prove nothing.
            ASSERT_FALSE(lista->findItems(p.komorki[c], Qt::MatchExactly, c).isEmpty()) << "fixture row missing";
            EXPECT_GE(testing_support::widocznaSzerokosc(lista, c),
                      testing_support::potrzebnaSzerokosc(lista, c, p.komorki[c]));
        }
        // The window is hidden, since the main window is reused by the next case.
        w.hide();
    }
}

TEST_F(Uklad, TheEditorStaysOnTheScreenWithTheLongestDefinition)
{
    QString definicja;
    // The piece is repeated past 1000 characters and then cut to exactly 1000. Its < and & would
    // be lost if the tool tip read the text as markup.
    while (definicja.size() < 1000)
        definicja += "KKK$<b>&$NNNNNNNNNN$;$";  // a literal that looks like markup
    definicja.truncate(1000);
    format(kFormat.toStdString(), definicja.toStdString());
    // With the FORMAT.DAT entry gone, the export's format name finds the long definition.
    globalne().TabelaFormatow.erase(globalne().TabelaFormatow.begin());  // the one from FORMAT.DAT
    auto e = edytor();
    e->show();
    QApplication::sendPostedEvents();
    // The label keeps the whole text; only what it paints is shortened.
    ASSERT_EQ(e->lblFormat->text(), definicja);

    // availableGeometry leaves out the screen's reserved areas, such as panels.
    const QRect ekran = e->screen()->availableGeometry();
    EXPECT_LE(e->frameGeometry().width(), ekran.width());
    EXPECT_TRUE(ekran.contains(e->frameGeometry())) << e->frameGeometry().x() << "," << e->frameGeometry().width();
    // Each button's rectangle, mapped into the editor's coordinates, must lie inside the editor,
    // so the long label cannot push OK or Anuluj out.
    for (QPushButton* b : {e->cmdOk, e->cmdAnuluj})
        EXPECT_TRUE(e->rect().contains(QRect(b->mapTo(e.get(), QPoint(0, 0)), b->size()))) << b->objectName().toStdString();

    // What shows is the definition's start, cut to the label's width.
    auto* etykieta = static_cast<EtykietaSkracana*>(e->lblFormat);
    const QString widoczny = etykieta->widocznyTekst();
    // U+2026 is the ellipsis ending a shortened text.
    EXPECT_TRUE(widoczny.endsWith(QChar(0x2026)));
    // chopped(1) drops the ellipsis; what remains must be the definition's start.
    EXPECT_TRUE(definicja.startsWith(widoczny.chopped(1)));
    EXPECT_LE(etykieta->fontMetrics().horizontalAdvance(widoczny), etykieta->contentsRect().width());

    // The tool tip holds the whole text.
    QHelpEvent pomoc(QEvent::ToolTip, QPoint(2, 2), etykieta->mapToGlobal(QPoint(2, 2)));
    // sendEvent is synchronous, so QToolTip::text() holds the tip once it returns.
    QApplication::sendEvent(etykieta, &pomoc);
    QTextDocument dokument;
    // Parsing the tip as HTML turns escapes back into literal characters. The line breaks removed
    // below are ones wrapping may add.
    dokument.setHtml(QToolTip::text());
    EXPECT_EQ(dokument.toPlainText().remove(QChar::LineSeparator).remove('\n'), definicja);
    // The tip is hidden so it does not outlive the test.
    QToolTip::hideText();
}

TEST_F(Uklad, TabReadsEachWindowAsTheScreenDoes)
{
    formaty::Formaty f = formatyProgramu();
    formaty::frmListaFormatow lista(f);
    // The list is filled once, so the format editor case can open on its first row.
    formaty::WypelnijListeFormatow(lista);
    struct Przypadek {
        const char* okno;
        std::function<std::unique_ptr<QWidget>()> otworz;
        QStringList lancuch;
    };
    // Each chain names the window's widgets in the Tab order expected for that window.
    const std::vector<Przypadek> przypadki = {
        {"frmRoot", [] { return std::unique_ptr<QWidget>(); },
         {"lstEksport", "cmdDodaj", "cmdEdytuj", "cmdUsun", "cmdEksportuj", "cmdCopyright", "dtpOd", "dtpDo",
          "cmdWyjdz"}},
        {"frmEdycjaEksportu", [this] { return edytor(); },
         {"txtNazwaE", "txtSciezka", "cmdUstalSciezke", "chkNadpisuj", "cmdWybierz", "lstListaCzytnikow",
          "lstListaPracownikow", "cmdOdznaczC_0", "cmdOdznaczC_1", "cmdOdznaczP_0", "cmdOdznaczP_1", "chkCzytnik0",
          "cmdOk", "cmdAnuluj"}},
        {"frmListaFormatow", [&f] { return std::make_unique<formaty::frmListaFormatow>(f); },
         {"lstFormat", "cmdDodaj", "cmdEdytuj", "cmdUsun", "cmdWybierz", "cmdWyjdz"}},
        {"frmEdycjaFormatu",
         [&] { return std::make_unique<formaty::frmEdycjaFormatu>(f, lista, false, 0, lista.lstFormat->topLevelItem(0)); },
         {"txtNazwa", "txtDefinicja", "txtWE", "txtWY", "txtWYsłuż", "txtRcp", "txtnieRCP", "chkUzupelniaj",
          "OKButton", "cmdAnuluj"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.okno);
        std::unique_ptr<QWidget> wlasne = p.otworz();
        QWidget& w = wlasne ? *wlasne : okno;
        // lancuchTabJakEkran compares the window's focus chain with the expected list.
        EXPECT_TRUE(lancuchTabJakEkran(w, p.lancuch));
        w.hide();
    }
}

TEST_F(Uklad, AltOMovesBetweenOkAndOdznaczAndSpacePressesTheFocusedOne)
{
    auto e = edytor();
    e->show();
    e->activateWindow();
    QApplication::setActiveWindow(e.get());
    QTreeWidgetItem* brama = e->lstListaCzytnikow->topLevelItem(0);
    brama->setCheckState(0, Qt::Checked);
    brama->setSelected(true);
    QSignalSpy ok(e->cmdOk, &QPushButton::clicked);
    QSignalSpy odznacz(e->cmdOdznaczC[1], &QPushButton::clicked);
    // Reader 003 is checked and selected, and both buttons are watched. Focus starts on the name
    // field, away from both.
    e->txtNazwaE->setFocus();

    QList<QWidget*> fokus;
    // Three presses of Alt+O should land on one button, then the other, then the first again.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        fokus << QApplication::focusWidget();
    }
    const QList<QWidget*> obaPrzyciski{e->cmdOk, e->cmdOdznaczC[1]};
    EXPECT_TRUE(obaPrzyciski.contains(fokus[0]));
    EXPECT_TRUE(obaPrzyciski.contains(fokus[1]));
    EXPECT_NE(fokus[0], fokus[1]);
    EXPECT_EQ(fokus[2], fokus[0]);
    // No click, the reader still checked and the editor still open show the shared mnemonic only
    // moved the focus.
    EXPECT_EQ(ok.count(), 0);
    EXPECT_EQ(odznacz.count(), 0);
    EXPECT_EQ(brama->checkState(0), Qt::Checked);
    EXPECT_TRUE(e->isVisible());

    // Space presses the one that has the focus, and only that one.
    if (QApplication::focusWidget() != e->cmdOdznaczC[1])
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), e->cmdOdznaczC[1]);
    // Space clicks only the focused button: Odznacz fires once, OK never, and the checked reader
    // is unchecked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(odznacz.count(), 1);
    EXPECT_EQ(ok.count(), 0);
    EXPECT_EQ(brama->checkState(0), Qt::Unchecked);
}

} // namespace
