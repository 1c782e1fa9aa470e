#pragma once
// Column widths of a report list, measured in the list's own font and style
// rather than in pixels fixed for one desktop: each column holds its header
// and a representative longest cell, so what the user needs shows whole at
// the window's first size whatever font the platform gives.
#include <QString>
#include <QTreeWidget>
#include <vector>

class QTreeView;
class QWidget;

namespace okna {

// Representative longest cells of the columns several lists share.
inline const QString kWzorNumeru = QStringLiteral("999");
inline const QString kWzorNazwiska = QStringLiteral("Grzegorzewska-Ślązak");  // 20 letters
inline const QString kWzorImienia = QStringLiteral("Maksymilian");
inline const QString kWzorGrupy = QStringLiteral("Dział administracji");
inline const QString kWzorNazwyCzytnika = QStringLiteral("Brama główna - wejście");

struct WzorKolumny {
    QString tekst;             // the column's representative longest cell
    bool wgZawartosci = true;  // false: a longer cell is cut instead of widening the column
    bool pogrubiony = false;   // the column's cells may be bold: the sample is measured bold
};

// Where the cells of a column that goes by its contents may take it.
enum class Nadmiar {
    // As far as the window lets every column show; the rest of a longer
    // cell is cut. A window yet to show opens wide enough for the cells, as
    // far as the room the screen leaves the list beside the rest of its row;
    // once it shows it can be narrowed to the columns' bases, and the list
    // shares its room out again whenever its width changes.
    WOknie,
    // Always as wide as the column's widest cell, every row measured: where
    // the columns pass the window, the list scrolls sideways, so no column
    // holds the window open (the list's minimum width is its frame and
    // vertical scroll bar). The window's width is set from the columns at
    // the first opening after UstawKolumny and at one asked for with
    // OtworzNaKolumny: every column in view where the screen has the room,
    // otherwise as wide as the screen's available width, frame included.
    Przewijanie,
};

// A report list whose columns keep within its window (Nadmiar::WOknie): it
// asks its window's layout for the width its columns wish, so the room its
// window gives it follows its columns, while its minimum width holds only
// their bases once the window shows. A plain list gets the layout's default
// share of the room instead.
class ListaKolumn : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    QSize sizeHint() const override;
};

// Remembers the samples with the list and sizes its columns (see
// DopasujKolumny), now and whenever the list comes to show.
// zPolemWyboru: the cells of column 0 carry a check box.
//
// The window that holds the list is sized by this code only as it opens, and
// never while it is maximized or full-screen: it is narrowed where it passes
// the screen's available width, frame included (a list that keeps its
// columns within the window giving up room first). Where the window system
// tells the frame only once the window is on the screen (X11), the window is
// fitted once more at the first expose after the opening at which the frame
// is told, narrowed and moved so that its frame lies within the screen's
// available area, unless something else has sized it since. A window that
// opens maximized keeps its normal geometry for a restore to give back.
// Between openings only DopasujKolumnyIOkno widens it; otherwise its size is
// the user's and the window manager's.
void UstawKolumny(QTreeView* lista, std::vector<WzorKolumny> wzory, bool zPolemWyboru = false,
                  Nadmiar nadmiar = Nadmiar::WOknie);

// Nadmiar::Przewijanie: the next opening of the list's window sets the
// window's width from the list's columns, as far as the screen lets, no
// narrower than the width the window has then (or, where that is still the
// width an earlier opening gave it, than the width Qt opens the window at by
// itself).
void OtworzNaKolumny(QTreeView* lista);

// Each column at least as wide as its header (with room for the sort arrow
// where the header shows one) and its sample; a column that goes by its
// contents widens further for its cells, each measured in its own font, as
// the list's Nadmiar says. With Nadmiar::WOknie, as far as the window lets
// every column show: within the list's viewport while its window is on the
// screen, within the room the screen leaves the list beside its row while
// its window is hidden or opening; the list's minimum width holds the
// columns as given, the frame and the vertical scroll bar while the window
// opens, only the columns' bases (header and sample) once it shows. A list
// without samples is left as it is. Call it again after the list was
// filled.
void DopasujKolumny(QTreeView* lista);

// DopasujKolumny for a list whose window shows, after rows were written:
// where a Nadmiar::WOknie list's cells need more than its room, the window
// widens for them by a resize (its minimum width stays), as far as the
// screen's available width less its frame, and moves as far as its frame
// then passes the screen's edges; a longer cell is cut. It never narrows
// the window (the user may have made it wider than the screen). A maximized
// or full-screen window keeps its size.
void DopasujKolumnyIOkno(QTreeView* lista);

// The window is maximized or full-screen: it has the size its state gives
// it, and a resize would drop that state in the widget while the native
// window stays maximized.
bool WStaniePelnym(const QWidget& okno);

// The base of column `kolumna` of a list sized by UstawKolumny: the least it
// is given, its header and its sample; 0 for a list without samples.
int SzerokoscPodstawy(const QTreeView* lista, int kolumna);

// The width a cell of `tekst` takes in column `kolumna` of the list, in the
// list's font (bold when `pogrubiony`).
int SzerokoscKomorki(const QTreeView* lista, int kolumna, const QString& tekst, bool zPolemWyboru,
                     bool pogrubiony = false);

} // namespace okna
