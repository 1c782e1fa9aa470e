#include "okna/szerokosc_kolumn.h"

#include "seams/seams.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <numeric>

namespace okna {
namespace {

// A column's base (header and sample) and what its cells wish beyond it.
struct Pomiar {
    std::vector<int> baza;
    std::vector<int> zyczenia;
    int sumaBazy() const { return std::accumulate(baza.begin(), baza.end(), 0); }
    int sumaZyczen() const { return std::accumulate(zyczenia.begin(), zyczenia.end(), 0); }
};

// The samples live with the list they size. Whenever the list comes to
// show, its columns are fitted again to the room its window now gives it;
// as the window opens, it is kept on the screen (see OknoListy). A list that
// keeps its columns within the window shares its room out again whenever
// its width changes on the screen.
class WzoryListy : public QObject {
public:
    WzoryListy(QTreeView* lista, std::vector<WzorKolumny> wzory, bool zPolemWyboru, Nadmiar nadmiar)
        : QObject(lista), wzory(std::move(wzory)), zPolemWyboru(zPolemWyboru), nadmiar(nadmiar)
    {
        setObjectName(kNazwa);
        lista->installEventFilter(this);
        lista->viewport()->installEventFilter(this);
    }
    static constexpr const char* kNazwa = "okna_wzory_kolumn";

    // Null while the list is being destroyed (its viewport may still send
    // events then).
    QTreeView* lista() const { return qobject_cast<QTreeView*>(parent()); }

    std::vector<WzorKolumny> wzory;
    bool zPolemWyboru;
    Nadmiar nadmiar;
    // Przewijanie: the window's next opening takes its width from the columns.
    bool doOtwarcia = true;
    // The last measure of the columns: a width change shares the room out
    // from it again, rather than measuring the cells at every step of a drag.
    Pomiar pomiar;
    // The last measure still holds every column the list has.
    bool zmierzona() const { return pomiar.baza.size() == static_cast<size_t>(lista()->header()->count()); }
    // WOknie: the width the list wishes, frame and bar included: its
    // columns as its window opened (or as DopasujKolumnyIOkno widened it).
    int zyczenie = 0;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
};

WzoryListy* wzoryListy(const QTreeView* lista)
{
    return lista->findChild<WzoryListy*>(WzoryListy::kNazwa, Qt::FindDirectChildrenOnly);
}

// The window is opening: shown, but not yet on the screen.
bool otwierane(const QWidget* okno)
{
    return !okno->windowHandle() || !okno->windowHandle()->isVisible();
}

// The header measures its titles in bold and, while it shows a sort arrow,
// with room for the arrow in every section, since a click may put it on any.
int szerokoscNaglowka(const QTreeView* lista, int kolumna)
{
    const QHeaderView* naglowek = lista->header();
    return naglowek->isHidden() ? 0 : naglowek->sectionSizeHint(kolumna);
}

// Header and sample, without the cells.
int szerokoscWzoru(const QTreeView* lista, const WzoryListy& w, int kolumna)
{
    int s = szerokoscNaglowka(lista, kolumna);
    if (static_cast<size_t>(kolumna) < w.wzory.size()) {
        const WzorKolumny& wzor = w.wzory[static_cast<size_t>(kolumna)];
        s = std::max(s, SzerokoscKomorki(lista, kolumna, wzor.tekst, w.zPolemWyboru, wzor.pogrubiony));
    }
    return s;
}

// What the frame and the vertical scroll bar take of the list's width.
int dodatkiListy(const QTreeView* lista)
{
    return 2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width();
}

// Shares `zapas` among the columns' wishes beyond their base: the smaller
// wishes are met whole, the larger share what is left evenly.
std::vector<int> rozdziel(const std::vector<int>& zyczenia, int zapas)
{
    std::vector<int> dane(zyczenia.size(), 0);
    std::vector<size_t> kolejnosc;
    for (size_t i = 0; i < zyczenia.size(); ++i)
        if (zyczenia[i] > 0)
            kolejnosc.push_back(i);
    std::stable_sort(kolejnosc.begin(), kolejnosc.end(),
                     [&zyczenia](size_t a, size_t b) { return zyczenia[a] < zyczenia[b]; });
    for (size_t k = 0; k < kolejnosc.size() && zapas > 0; ++k) {
        const int udzial = zapas / static_cast<int>(kolejnosc.size() - k);
        const size_t i = kolejnosc[k];
        dane[i] = std::min(zyczenia[i], udzial);
        zapas -= dane[i];
    }
    return dane;
}

// The width of the cell at `indeks`, measured by the list's own delegate as
// the list measures its rows: text in the cell's font, margins and, in
// column 0, the check box.
int szerokoscIndeksu(const QTreeView* lista, int kolumna, const QModelIndex& indeks)
{
    QStyleOptionViewItem opcje;
    opcje.initFrom(lista);
    opcje.font = lista->font();
    opcje.fontMetrics = lista->fontMetrics();
    const int ikona = lista->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, lista);
    opcje.decorationSize = lista->iconSize().isValid() ? lista->iconSize() : QSize(ikona, ikona);
    opcje.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opcje.widget = lista;
    QAbstractItemDelegate* delegat = lista->itemDelegateForColumn(kolumna);
    if (!delegat)
        delegat = lista->itemDelegate();
    int s = delegat ? delegat->sizeHint(opcje, indeks).width()
                    : lista->fontMetrics().horizontalAdvance(indeks.data(Qt::DisplayRole).toString());
    if (kolumna == 0 && lista->rootIsDecorated())
        s += lista->indentation();
    return s;
}

// What the cells of a column ask for. The delegate lays out only the cell
// whose text is widest in its own font: margins, check box and icon are
// the same down a column, the text is what sets its cells apart, and
// laying out every cell (the view's own sizeHintForColumn gives the same
// width) costs a long list far more than measuring its texts. A list that
// keeps its columns within the window and is longer than its header
// measures is left to the view's own measure of the rows about those it
// shows; a list that scrolls sideways promises every cell whole, so it
// measures every row (a long attendance list keeps its sum row last).
int szerokoscKomorek(const QTreeView* lista, int kolumna, Nadmiar nadmiar)
{
    const QAbstractItemModel* model = lista->model();
    const QModelIndex korzen = lista->rootIndex();
    const int wiersze = model ? model->rowCount(korzen) : 0;
    const int dokladnosc = lista->header()->resizeContentsPrecision();
    if (wiersze == 0 || (nadmiar == Nadmiar::WOknie && dokladnosc >= 0 && wiersze > dokladnosc))
        return static_cast<const QAbstractItemView*>(lista)->sizeHintForColumn(kolumna);
    const QFont podstawowa = lista->font();
    std::vector<std::pair<QFont, QFontMetrics>> miary;
    int najszerszy = -1;
    QModelIndex wybrany;
    for (int r = 0; r < wiersze; ++r) {
        if (lista->isRowHidden(r, korzen))
            continue;
        const QModelIndex indeks = model->index(r, kolumna, korzen);
        const QVariant v = indeks.data(Qt::FontRole);
        const QFont czcionka = v.isValid() ? qvariant_cast<QFont>(v).resolve(podstawowa) : podstawowa;
        auto m = std::find_if(miary.begin(), miary.end(), [&czcionka](const auto& p) { return p.first == czcionka; });
        if (m == miary.end())
            m = miary.insert(miary.end(), {czcionka, QFontMetrics(czcionka)});
        const int s = m->second.horizontalAdvance(indeks.data(Qt::DisplayRole).toString());
        if (s > najszerszy) {
            najszerszy = s;
            wybrany = indeks;
        }
    }
    return wybrany.isValid() ? szerokoscIndeksu(lista, kolumna, wybrany) : 0;
}

// Layouts cache their sizes and a widget not yet shown tells its parents of
// no change: what holds the list is told here, so the window's minimum
// width is read afresh.
void uniewaznijUklad(QLayout* uklad)
{
    uklad->invalidate();
    for (int i = 0; i < uklad->count(); ++i)
        if (QLayout* podrzedny = uklad->itemAt(i)->layout())
            uniewaznijUklad(podrzedny);
}

int minimalnaSzerokoscOkna(QWidget* lista)
{
    QWidget* okno = lista->window();
    for (QWidget* w = lista; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->updateGeometry();
        if (w->layout())
            uniewaznijUklad(w->layout());
    }
    // The layout keeps the window's minimum size as it last found it: read
    // the layout's own, which the change above has just made afresh.
    if (QLayout* uklad = okno->layout())
        return uklad->totalMinimumSize().width();
    return std::max(okno->minimumWidth(), okno->minimumSizeHint().width());
}

// The window's minimum width were the list, its frame and bar included, at
// least `szerokoscListy` wide.
int szerokoscOknaDla(QTreeView* lista, int szerokoscListy)
{
    // A larger minimum widens the list at once: it gets its width back, so
    // that nothing (a stretched last column) reads the borrowed one.
    const int minimum = lista->minimumWidth();
    const QRect miejsce = lista->geometry();
    lista->setMinimumWidth(szerokoscListy);
    const int potrzebna = minimalnaSzerokoscOkna(lista);
    lista->setMinimumWidth(minimum);
    lista->setGeometry(miejsce);
    minimalnaSzerokoscOkna(lista);
    return potrzebna;
}

// The width of the screen's available area less the window's frame, as the
// window system tells the frame (before the window is on the screen it may
// tell none yet).
int miejsceNaOkno(const QWidget& okno)
{
    const QMargins ramka = seams::frameMargins(okno);
    return okno.screen()->availableGeometry().width() - ramka.left() - ramka.right();
}

// The room the screen leaves the list, its frame and bar included, beside
// what the rest of its row needs: the window's frame and margins and the
// controls beside the list (none where they need more than the screen). A
// list hidden in its window (a twin shown in another's place) has no row to
// measure: it gets the window's room.
int miejsceNaListe(QTreeView* lista)
{
    QWidget* okno = lista->window();
    const int oknu = miejsceNaOkno(*okno);
    if (!lista->isVisibleTo(okno))
        return oknu;
    const int resztaWiersza = szerokoscOknaDla(lista, oknu) - oknu;
    return std::max(0, oknu - std::max(0, resztaWiersza));
}

Pomiar zmierz(QTreeView* lista, WzoryListy& w)
{
    lista->ensurePolished();
    const QHeaderView* naglowek = lista->header();
    const auto n = static_cast<size_t>(naglowek->count());
    Pomiar p{std::vector<int>(n, 0), std::vector<int>(n, 0)};
    for (size_t i = 0; i < n; ++i) {
        const int c = static_cast<int>(i);
        if (naglowek->isSectionHidden(c))
            continue;
        p.baza[i] = szerokoscWzoru(lista, w, c);
        const bool wgZawartosci = i >= w.wzory.size() || w.wzory[i].wgZawartosci;
        if (wgZawartosci)
            p.zyczenia[i] = std::max(0, szerokoscKomorek(lista, c, w.nadmiar) - p.baza[i]);
    }
    w.pomiar = p;
    return p;
}

// Each shown column at its base and what it was given of its wish.
int ustawSekcje(QTreeView* lista, const Pomiar& p, const std::vector<int>& dodane)
{
    QHeaderView* naglowek = lista->header();
    int suma = 0;
    for (int c = 0; c < naglowek->count(); ++c) {
        if (naglowek->isSectionHidden(c))
            continue;
        const auto i = static_cast<size_t>(c);
        naglowek->resizeSection(c, p.baza[i] + dodane[i]);
        suma += p.baza[i] + dodane[i];
    }
    return suma;
}

// The width the list wishes (see ListaKolumn); its layout reads it afresh.
void zyczenieListy(QTreeView* lista, int szerokosc)
{
    if (WzoryListy* w = wzoryListy(lista); w && w->zyczenie != szerokosc) {
        w->zyczenie = szerokosc;
        lista->updateGeometry();
    }
}

// The list's minimum width once its window shows: its columns at their
// bases, its frame and vertical bar.
void minimumBaz(QTreeView* lista, const Pomiar& p)
{
    lista->setMinimumWidth(p.sumaBazy() + dodatkiListy(lista));
}

// Nadmiar::WOknie, the columns widened into `miejsce` (the list's width less
// its frame and bar): each at least its base, the room beyond the bases
// shared by wish, a longer cell cut. While the window opens, the list's
// minimum width holds the columns as given, so the window opens wide enough
// for them (OknoListy lowers it to the bases once the window has that
// width); otherwise it holds their bases.
int rozlozWOknie(QTreeView* lista, const Pomiar& p, int miejsce, bool otwarcie)
{
    const int suma = ustawSekcje(lista, p, rozdziel(p.zyczenia, std::max(0, miejsce - p.sumaBazy())));
    if (otwarcie) {
        const int szerokosc = suma + dodatkiListy(lista);
        zyczenieListy(lista, szerokosc);
        lista->setMinimumWidth(szerokosc);
    } else {
        minimumBaz(lista, p);
    }
    return suma;
}

// Nadmiar::WOknie as the window opens: the columns widen only into the room
// the screen leaves the list beside its row.
int dopasujPrzyOtwarciu(QTreeView* lista, WzoryListy& w)
{
    return rozlozWOknie(lista, zmierz(lista, w), miejsceNaListe(lista) - dodatkiListy(lista), true);
}

// The window resized to `szerokosc`. A window on the screen is resized with
// its position given: one the window manager placed has no position of its
// own in Qt, and a window manager may then keep its frame's left edge where
// it was (icewm keeps a frame it centred past the screen's edge) rather
// than the window where Qt has it.
void ustawSzerokoscOkna(QWidget* okno, int szerokosc)
{
    if (QWindow* uchwyt = okno->windowHandle(); uchwyt && uchwyt->isVisible())
        uchwyt->setPosition(uchwyt->position());
    okno->resize(szerokosc, okno->height());
}

// The window, `szerokosc` wide, moved so that its frame lies within the
// screen's available area: left as far as it passes the right edge, right
// and down where it passes the left or the top edge (the left edge wins
// where the frame is wider than the screen). The frame is the one the
// window system tells; the window is moved by the shift its frame needs,
// so Qt's own idea of the frame does not count.
void przesunNaEkran(QWidget* okno, int szerokosc)
{
    const QRect dostepne = okno->screen()->availableGeometry();
    const QMargins ramka = seams::frameMargins(*okno);
    const QRect klient = okno->geometry();
    const int lewa = klient.x() - ramka.left();
    const int gora = klient.y() - ramka.top();
    const int szerokoscRamki = szerokosc + ramka.left() + ramka.right();
    const int x = std::max(dostepne.x(), std::min(lewa, dostepne.x() + dostepne.width() - szerokoscRamki));
    const int y = std::max(dostepne.y(), gora);
    if (x != lewa || y != gora)
        okno->move(okno->pos() + QPoint(x - lewa, y - gora));
}

// Watches a window that holds a fitted list from each opening to the first
// time it is on the screen with its frame told: where the window system
// tells the frame only then (X11), the window is fitted once more, narrowed
// where it passes the screen's available width and moved where its frame
// passes an edge, unless something else (the user, the window manager, a
// maximize) has sized it since. Between openings it resizes nothing. It
// also remembers the width it last gave the window, so that a width nobody
// has changed since counts as its own rather than the user's or the
// program's.
class OknoListy : public QObject {
public:
    explicit OknoListy(QWidget* okno) : QObject(okno), okno(okno)
    {
        setObjectName(kNazwa);
        okno->installEventFilter(this);
    }
    static constexpr const char* kNazwa = "okna_okno_listy";

    static OknoListy* dla(QWidget* okno)
    {
        auto* o = okno->findChild<OknoListy*>(kNazwa, Qt::FindDirectChildrenOnly);
        if (!o)
            o = new OknoListy(okno);
        // A window destroyed and made anew gets a new handle: watch that one.
        if (QWindow* uchwyt = okno->windowHandle(); uchwyt && uchwyt != o->uchwyt) {
            o->uchwyt = uchwyt;
            uchwyt->installEventFilter(o);
        }
        return o;
    }

    // The opening is over: the window waits for its frame at this width.
    // Its size now counts as given, so that Qt does not size it afresh from
    // its size hint at a later opening (a window nobody resized through
    // QWidget gets that at every show, which would take back a width the user
    // gave through the window manager, or shrink a maximized window's widget
    // behind its still maximized native window).
    void poOtwarciu()
    {
        okno->setAttribute(Qt::WA_Resized);
        otwarte = WStaniePelnym(*okno) ? -1 : okno->width();
        wOtwarciu = true;
    }

    // A window opening maximized or full-screen is not placed afresh: a
    // dialog's centring over its parent would move the maximized geometry
    // and take it as the window's normal one, the place the window system
    // is handed to restore it to (the screen's size, its frame past the
    // edges). It keeps the normal geometry it had; a later opening is
    // centred again.
    void bezPrzemieszczenia()
    {
        if (okno->testAttribute(Qt::WA_Moved))
            return;
        okno->setAttribute(Qt::WA_Moved);
        QMetaObject::invokeMethod(
            this, [this] { okno->setAttribute(Qt::WA_Moved, false); }, Qt::QueuedConnection);
    }

    // Within the screen: where the window, frame included, passes the
    // screen's available width, the lists that keep their columns within
    // the window give up the room and the window narrows to fit. A window
    // this code has resized or is asked to place, once it has been placed
    // on the screen, moves as far as its frame passes an edge.
    void zmiescNaEkranie(bool przesun)
    {
        if (WStaniePelnym(*okno))
            return;
        const int miejsce = miejsceNaOkno(*okno);
        if (okno->width() > miejsce) {
            for (WzoryListy* w : okno->findChildren<WzoryListy*>(WzoryListy::kNazwa))
                if (w->nadmiar == Nadmiar::WOknie && w->lista()->isVisibleTo(okno))
                    dopasujPrzyOtwarciu(w->lista(), *w);
            ustawSzerokosc(miejsce);
            przesun = true;
        }
        if (przesun && bylNaEkranie)
            przesunNaEkran(okno, okno->width());
    }

    // The window has the width its lists opened with: from now on they hold
    // it open only by their columns' bases, so it can be narrowed (their
    // columns then share the smaller room; see WzoryListy).
    void naPodstawy()
    {
        QLayout* uklad = okno->layout();
        if (uklad)
            uklad->activate();
        std::vector<WzoryListy*> listy;
        for (WzoryListy* w : okno->findChildren<WzoryListy*>(WzoryListy::kNazwa))
            if (w->nadmiar == Nadmiar::WOknie && w->zmierzona()) {
                minimumBaz(w->lista(), w->pomiar);
                listy.push_back(w);
            }
        // The layout shares the window out again by the lists' wishes. Where
        // it opened at its minimum width, the controls beside a list now take
        // their preferred width rather than their least: the window widens
        // by what the lists then lack (as far as the screen lets), so that
        // they keep the room they opened with. Each list fits its columns to
        // the room it has.
        if (uklad)
            uklad->activate();
        for (int krok = 0; krok < 3 && !WStaniePelnym(*okno); ++krok) {
            int brak = 0;
            for (WzoryListy* w : listy)
                if (w->lista()->isVisibleTo(okno))
                    brak = std::max(brak, w->zyczenie - w->lista()->width());
            const int szerokosc = std::min(okno->width() + brak, std::max(okno->width(), miejsceNaOkno(*okno)));
            if (brak <= 0 || szerokosc == okno->width())
                break;
            ustawSzerokoscOkna(okno, szerokosc);
            if (uklad)
                uklad->activate();
        }
        for (WzoryListy* w : listy)
            if (w->lista()->isVisibleTo(okno))
                rozlozWOknie(w->lista(), w->pomiar, w->lista()->viewport()->width(), false);
    }

    // The window resized to `szerokosc` (no narrower than its minimum as it
    // is now: the layout is asked afresh, or the resize stops at the old one).
    void ustawSzerokosc(int szerokosc)
    {
        if (QLayout* uklad = okno->layout())
            uklad->activate();
        ustawSzerokoscOkna(okno, szerokosc);
        ustawiona = okno->width();
    }

    QWidget* okno;
    QPointer<QWindow> uchwyt;
    int ustawiona = -1;         // the width this code last gave the window
    int otwarte = -1;           // the width the last opening left, while it waits for the frame
    bool bylNaEkranie = false;  // placed once: a later opening keeps it on the screen
    bool wOtwarciu = false;     // its lists have opened, the window's own show is yet to come

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (obj == okno && event->type() == QEvent::Show && !event->spontaneous()) {
            // Every list of the window has had its opening fit.
            if (wOtwarciu) {
                wOtwarciu = false;
                naPodstawy();
            }
            return false;
        }
        if (obj != uchwyt || event->type() != QEvent::Expose || !uchwyt->isExposed())
            return false;
        bylNaEkranie = true;
        if (otwarte < 0)
            return false;
        if (okno->width() != otwarte || WStaniePelnym(*okno)) {
            otwarte = -1;  // sized since by someone else: that size stays
            return false;
        }
        if (seams::frameMargins(*okno).isNull())
            return false;  // not told yet
        otwarte = -1;
        zmiescNaEkranie(true);
        naPodstawy();
        return false;
    }
};

// The window of a list that scrolls sideways opens with every column in
// view where the screen has the room, else as wide as the room the screen
// leaves it. Asked for (new columns, or the program's own rule), the opening
// sets the window's width from the columns' width, no narrower than the
// width the window has, unless that is the one this code gave it at an
// earlier opening: then it starts from the width Qt opens the window at by
// itself, as a fresh start would. A maximized or full-screen window keeps
// its size. `szerokoscKolumn`: the columns' width as just fitted (the
// header's length may hold a last column stretched to the list's width).
// Returns whether the width was set.
bool PrzyOtwarciu(QTreeView* lista, WzoryListy& w, OknoListy& o, int szerokoscKolumn)
{
    if (!w.doOtwarcia)
        return false;
    w.doOtwarcia = false;
    QWidget* okno = lista->window();
    if (WStaniePelnym(*okno))
        return false;
    if (okno->width() == o.ustawiona) {
        const int wysokosc = okno->height();
        okno->adjustSize();
        okno->resize(okno->width(), wysokosc);
    }
    const int szerokoscListy = std::min(szerokoscKolumn + dodatkiListy(lista), miejsceNaListe(lista));
    const int szerokosc = std::max(okno->width(), szerokoscOknaDla(lista, szerokoscListy));
    if (szerokosc == okno->width())
        return false;
    o.ustawSzerokosc(szerokosc);
    return true;
}

// The columns fitted as DopasujKolumny says; returns their width.
int dopasuj(QTreeView* lista, WzoryListy& w)
{
    if (w.nadmiar == Nadmiar::WOknie && otwierane(lista->window()))
        return dopasujPrzyOtwarciu(lista, w);
    const Pomiar p = zmierz(lista, w);
    if (w.nadmiar == Nadmiar::Przewijanie) {
        // Every cell whole whatever the room: the scroll bar reaches what the
        // window cannot show, so the list holds the window open by no more
        // than its frame and bar.
        lista->setMinimumWidth(dodatkiListy(lista));
        return ustawSekcje(lista, p, p.zyczenia);
    }
    return rozlozWOknie(lista, p, lista->isVisible() ? lista->viewport()->width() : p.sumaBazy(), false);
}

bool WzoryListy::eventFilter(QObject* obj, QEvent* event)
{
    QTreeView* l = lista();
    if (!l)
        return false;
    if (event->type() == QEvent::Resize && obj == l->viewport()) {
        // A width the window was given on the screen (by the user, the
        // window manager or the program), or a scroll bar that came or went:
        // the room is shared out again as at an opening, so that narrowed
        // the columns stay in view and widened again the cells come back
        // whole. An opening fits the columns itself (see OknoListy).
        const auto* e = static_cast<const QResizeEvent*>(event);
        if (nadmiar == Nadmiar::WOknie && zmierzona() && e->size().width() != e->oldSize().width() &&
            !otwierane(l->window()))
            rozlozWOknie(l, pomiar, e->size().width(), false);
        return false;
    }
    if (event->type() == QEvent::Show && obj == l) {
        const int kolumny = dopasuj(l, *this);
        QWidget* okno = l->window();
        if (otwierane(okno)) {
            OknoListy* o = OknoListy::dla(okno);
            if (WStaniePelnym(*okno))
                o->bezPrzemieszczenia();
            const bool ustawiona = nadmiar == Nadmiar::Przewijanie && PrzyOtwarciu(l, *this, *o, kolumny);
            o->zmiescNaEkranie(ustawiona);
            o->poOtwarciu();
        }
    }
    return false;
}

} // namespace

bool WStaniePelnym(const QWidget& okno)
{
    // The window system's state counts as soon as it is told, before the
    // widget hears of it.
    constexpr Qt::WindowStates pelne = Qt::WindowMaximized | Qt::WindowFullScreen;
    const QWindow* uchwyt = okno.windowHandle();
    return (okno.windowState() & pelne) || (uchwyt && (uchwyt->windowStates() & pelne));
}

int SzerokoscKomorki(const QTreeView* lista, int kolumna, const QString& tekst, bool zPolemWyboru, bool pogrubiony)
{
    QStandardItemModel model(1, kolumna + 1);
    const QModelIndex indeks = model.index(0, kolumna);
    model.setData(indeks, tekst, Qt::DisplayRole);
    if (zPolemWyboru && kolumna == 0)
        model.setData(indeks, Qt::Unchecked, Qt::CheckStateRole);
    if (pogrubiony) {
        QFont czcionka = lista->font();
        czcionka.setBold(true);
        model.setData(indeks, czcionka, Qt::FontRole);
    }
    return szerokoscIndeksu(lista, kolumna, indeks);
}

QSize ListaKolumn::sizeHint() const
{
    QSize s = QTreeWidget::sizeHint();
    if (const WzoryListy* w = wzoryListy(this); w && w->nadmiar == Nadmiar::WOknie)
        s.setWidth(std::max(s.width(), w->zyczenie));
    return s;
}

int SzerokoscPodstawy(const QTreeView* lista, int kolumna)
{
    const WzoryListy* w = wzoryListy(lista);
    return w ? szerokoscWzoru(lista, *w, kolumna) : 0;
}

void OtworzNaKolumny(QTreeView* lista)
{
    if (WzoryListy* w = wzoryListy(lista))
        w->doOtwarcia = true;
}

void UstawKolumny(QTreeView* lista, std::vector<WzorKolumny> wzory, bool zPolemWyboru, Nadmiar nadmiar)
{
    delete wzoryListy(lista);
    new WzoryListy(lista, std::move(wzory), zPolemWyboru, nadmiar);
    if (nadmiar == Nadmiar::Przewijanie)
        lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DopasujKolumny(lista);
}

void DopasujKolumny(QTreeView* lista)
{
    WzoryListy* w = wzoryListy(lista);
    if (!w)
        return;
    dopasuj(lista, *w);
}

void DopasujKolumnyIOkno(QTreeView* lista)
{
    WzoryListy* w = wzoryListy(lista);
    QWidget* okno = lista->window();
    if (!w || w->nadmiar != Nadmiar::WOknie || !lista->isVisible() || WStaniePelnym(*okno)) {
        DopasujKolumny(lista);
        return;
    }
    const Pomiar p = zmierz(lista, *w);
    const int dodatki = dodatkiListy(lista);
    const int obecna = lista->width();
    const int nowa = std::min(p.sumaBazy() + p.sumaZyczen() + dodatki, miejsceNaListe(lista));
    // The window grows by what the list lacks, as far as the screen lets
    // and never below the width it has (the user may have made it wider
    // than the screen); the room the list then has is shared out now, as
    // the window system may tell the new size later.
    const int stara = okno->width();
    const int widok = lista->viewport()->width();
    const int szerokosc = nowa > obecna ? std::max(stara, std::min(stara + nowa - obecna, miejsceNaOkno(*okno))) : stara;
    if (szerokosc > stara) {
        zyczenieListy(lista, obecna + szerokosc - stara);
        ustawSzerokoscOkna(okno, szerokosc);
        przesunNaEkran(okno, szerokosc);
    }
    rozlozWOknie(lista, p, widok + szerokosc - stara, false);
}

} // namespace okna
