#include "przydziel_grupy.h"

#include "globalne.h"
#include "seams/seams.h"
#include "admindata/kontekst.h"
#include "admindata/personel.h"
#include "admindata/plik_pracownika.h"
#include "admindata/pracownicy.h"
#include "platform/cp1250.h"
#include "textcode/textcode.h"
#include "textcode/qtext.h"

#include <QTreeWidget>
#include <algorithm>

namespace admin {
namespace {

// A cell without its outer spaces.
QString tekst(QTreeWidget* lista, int row, int column)
{
    return textcode::trimSpaces(lista->topLevelItem(row)->text(column));
}

const QString kCzyDalej = QStringLiteral("Czy kontynuować przydzielanie planu dla pozostałych pracowników?");

} // namespace

bool PrzydzielGrupy(QWidget* okno, QTreeWidget* lista)
{
    const AdminGlobals& g = globalne();
    const admindata::Kontekst k = globalne().kontekstDanych();
    const libbind::VelbaseApi& velbase = libbind::velbase();
    okno->setEnabled(false);
    const std::string personel = k.wDanych("PERSONEL");
    // The employees' folder becomes current. No code of the program reads
    // it: the presence check and the rewrite below name each file by its
    // full path, and every later step that resolves a bare name (the data
    // lock, a readout's or an import's conversion, a reader's RCP flag) makes
    // its own folder current first. The call stays for what the user sees:
    // a file dialog that names no folder of its own (an import dialog where
    // the data root has no "importy") opens in the current folder when it is
    // the program's first, so without the call it would open elsewhere after
    // a group write. A missing folder shows as a missing file in the first
    // row, so the result is not looked at.
    libbind::SetDir(personel);

    const int rows = lista->topLevelItemCount();
    const float step = 100.0f / static_cast<float>(rows + 1);
    float progress = 0;
    const std::string caption = platform::utf8ToCp1250(g.TytulProgramu.toStdString());
    const std::string text = platform::utf8ToCp1250("Postęp zapisu grup");
    velbase.ZGRB_WorkWindow(1, caption.c_str(), text.c_str(), "", static_cast<ZgrWindow>(okno));
    seams::pump();

    bool stopped = false;
    for (int r = 0; r < rows && !stopped; ++r) {
        const QString surname = tekst(lista, r, 1);
        const QString firstName = tekst(lista, r, 2);
        // The file name's stem comes from the surname's first 8 characters.
        const std::string stem = admindata::NazwaPlikuZTekstu(admindata::do1250(surname.left(8)));
        const std::string ext = textcode::NumerTrzycyfrowy(static_cast<int16_t>(tekst(lista, r, 0).toInt()));
        const QString who = surname + " " + firstName;
        if (admindata::PlikiPracownikow(personel, stem + "." + ext).empty()) {
            stopped = seams::messageBox("Pracownik " + who + " został usunięty z bazy danych.\r" + kCzyDalej,
                                        seams::Buttons::YesNo, seams::Icon::Exclamation, g.TytulProgramu,
                                        okno) != seams::Answer::Yes;
        } else if (!admindata::ZapiszGrupePracownika(k, QString::fromStdString(stem), QString::fromStdString(ext),
                                                      tekst(lista, r, 3))) {
            stopped = seams::messageBox("Nie udana próba zapisu grupy dla pracownika: " + who + "\r" + kCzyDalej,
                                        seams::Buttons::YesNo, seams::Icon::Critical, g.TytulProgramu,
                                        okno) != seams::Answer::Yes;
        }
        if (stopped)
            break;
        progress = std::min(100.0f, progress + step);
        velbase.ZGRB_SetProgressA(static_cast<uint8_t>(progress));
    }

    velbase.ZGRB_WorkWindow(0, "", "", "", static_cast<ZgrWindow>(okno));
    okno->setEnabled(true);
    return stopped;
}

} // namespace admin
