#include "okna/szerokosc_kolumn.h"

#include "seams/seams.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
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

// The samples live with the list they size. Whenever the list comes to
// show, its columns are fitted again to the room its window now gives it;
// a list that scrolls sideways also sizes its window as the window opens.
class WzoryListy : public QObject {
public:
    WzoryListy(QTreeView* lista, std::vector<WzorKolumny> wzory, bool zPolemWyboru, Nadmiar nadmiar)
        : QObject(lista), wzory(std::move(wzory)), zPolemWyboru(zPolemWyboru), nadmiar(nadmiar)
    {
        setObjectName(kNazwa);
        lista->installEventFilter(this);
    }
    static constexpr const char* kNazwa = "okna_wzory_kolumn";

    std::vector<WzorKolumny> wzory;
    bool zPolemWyboru;
    Nadmiar nadmiar;
    // Przewijanie: the width of the columns as last fitted, and whether the
    // window's next opening takes its width from them.
    int szerokoscKolumn = 0;
    bool doOtwarcia = true;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
};

WzoryListy* wzoryListy(const QTreeView* lista)
{
    return lista->findChild<WzoryListy*>(WzoryListy::kNazwa, Qt::FindDirectChildrenOnly);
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

// The width the window needs to show the list's columns side by side: the
// list then asks for its columns, its frame and its vertical scroll bar.
int szerokoscDlaKolumn(QTreeView* lista, int szerokoscKolumn)
{
    const int minimum = lista->minimumWidth();
    lista->setMinimumWidth(szerokoscKolumn + dodatkiListy(lista));
    const int potrzebna = minimalnaSzerokoscOkna(lista);
    lista->setMinimumWidth(minimum);
    minimalnaSzerokoscOkna(lista);
    return potrzebna;
}

// The width Qt opens a window at when nothing sized it: its size hint,
// capped at two thirds of the screen, never below its minimum.
int szerokoscWlasna(QTreeView* lista, const QRect& dostepne)
{
    const int minimum = minimalnaSzerokoscOkna(lista);
    return std::max(minimum, std::min(lista->window()->sizeHint().width(), dostepne.width() * 2 / 3));
}

// Watches a window with a list that scrolls sideways: where the window
// system tells the frame only once the window is on the screen (X11), the
// window that opened as wide as the screen is narrowed to fit then. It also
// remembers the width it gave the window, so that a width nobody has changed
// since counts as its own rather than the user's or the program's.
class OknoListy : public QObject {
public:
    explicit OknoListy(QWidget* okno) : QObject(okno), okno(okno) { setObjectName(kNazwa); }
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

    // Within the screen: narrower where the window, frame included, passes
    // the screen's available width; a window this code has just resized,
    // once it has been placed on the screen, moves left as far as its frame
    // passes the right edge.
    void zmiescNaEkranie(bool przesun)
    {
        const QScreen* ekran = okno->screen();
        if (!ekran)
            return;
        const QRect dostepne = ekran->availableGeometry();
        const QMargins ramka = seams::frameMargins(*okno);
        const int miejsce = dostepne.width() - ramka.left() - ramka.right();
        if (okno->width() > miejsce) {
            ustawSzerokosc(miejsce);
            przesun = true;
        }
        if (!przesun || !bylNaEkranie)
            return;
        const int lewa = okno->geometry().x() - ramka.left();
        const int nadmiar = lewa + okno->width() + ramka.left() + ramka.right() - (dostepne.x() + dostepne.width());
        const int x = std::max(dostepne.x(), lewa - nadmiar);
        if (nadmiar > 0 && x != lewa)
            okno->move(x, okno->pos().y());
    }

    // The window resized to `szerokosc` (no narrower than its minimum as it
    // is now: the layout is asked afresh, or the resize stops at the old one).
    void ustawSzerokosc(int szerokosc)
    {
        if (QLayout* uklad = okno->layout())
            uklad->activate();
        okno->resize(szerokosc, okno->height());
        ustawiona = okno->width();
    }

    QWidget* okno;
    QPointer<QWindow> uchwyt;
    int ustawiona = -1;         // the width this code last gave the window
    bool bylNaEkranie = false;  // placed once: a later opening keeps it on the screen

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (obj == uchwyt && event->type() == QEvent::Expose && uchwyt->isExposed()) {
            bylNaEkranie = true;
            zmiescNaEkranie(false);
        }
        return false;
    }
};

// The window of a list that scrolls sideways opens with every column in
// view where the screen has the room, else as wide as the screen, frame
// included. Asked for (new columns, or the program's own rule), the opening
// takes the columns' width, widening the width the window has unless that
// is the one this code gave it at an earlier opening: then it starts from
// the width Qt opens the window at by itself, as a fresh start would. Any
// opening keeps the window within the screen.
void PrzyOtwarciu(QTreeView* lista, WzoryListy& w)
{
    QWidget* okno = lista->window();
    if (okno->windowHandle() && okno->windowHandle()->isVisible())
        return;  // already on the screen: the user's size stays
    OknoListy* o = OknoListy::dla(okno);
    const QScreen* ekran = okno->screen();
    if (!ekran)
        return;
    bool przesun = false;
    if (w.doOtwarcia) {
        w.doOtwarcia = false;
        const int podstawa =
            okno->width() == o->ustawiona ? szerokoscWlasna(lista, ekran->availableGeometry()) : okno->width();
        const int szerokosc = std::max(podstawa, szerokoscDlaKolumn(lista, w.szerokoscKolumn));
        if (szerokosc != okno->width()) {
            o->ustawSzerokosc(szerokosc);
            przesun = true;
        }
    }
    o->zmiescNaEkranie(przesun);
}

bool WzoryListy::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() == QEvent::Show && obj == parent()) {
        auto* lista = static_cast<QTreeView*>(obj);
        DopasujKolumny(lista);
        if (nadmiar == Nadmiar::Przewijanie)
            PrzyOtwarciu(lista, *this);
    }
    return false;
}

} // namespace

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
    lista->ensurePolished();
    QHeaderView* naglowek = lista->header();
    const int n = naglowek->count();
    std::vector<int> baza(static_cast<size_t>(n), 0);
    std::vector<int> zyczenia(static_cast<size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        if (naglowek->isSectionHidden(c))
            continue;
        const auto i = static_cast<size_t>(c);
        baza[i] = szerokoscWzoru(lista, *w, c);
        const bool wgZawartosci = i >= w->wzory.size() || w->wzory[i].wgZawartosci;
        if (wgZawartosci)
            zyczenia[i] = std::max(0, szerokoscKomorek(lista, c, w->nadmiar) - baza[i]);
    }
    const int sumaBazy = std::accumulate(baza.begin(), baza.end(), 0);
    const int dodatki = dodatkiListy(lista);
    if (w->nadmiar == Nadmiar::Przewijanie) {
        // Every cell whole whatever the room: the scroll bar reaches what the
        // window cannot show, and only titles and samples hold the window open.
        for (int c = 0; c < n; ++c)
            if (!naglowek->isSectionHidden(c))
                naglowek->resizeSection(c, baza[static_cast<size_t>(c)] + zyczenia[static_cast<size_t>(c)]);
        // The columns hold the window open nowhere: the list scrolls to
        // them, and its window opens as wide as they need (PrzyOtwarciu).
        w->szerokoscKolumn = sumaBazy + std::accumulate(zyczenia.begin(), zyczenia.end(), 0);
        lista->setMinimumWidth(dodatki);
        return;
    }

    // The room the cells may widen their columns into.
    const bool przedPokazaniem = !lista->window()->isVisible();
    int miejsce = sumaBazy;
    if (lista->isVisible()) {
        miejsce = lista->viewport()->width();
    } else if (przedPokazaniem) {
        if (const QScreen* ekran = lista->screen())
            miejsce = ekran->availableGeometry().width() - dodatki;
    }
    const std::vector<int> dodane = rozdziel(zyczenia, std::max(0, miejsce - sumaBazy));

    int suma = 0;
    for (int c = 0; c < n; ++c) {
        if (naglowek->isSectionHidden(c))
            continue;
        const auto i = static_cast<size_t>(c);
        naglowek->resizeSection(c, baza[i] + dodane[i]);
        suma += baza[i] + dodane[i];
    }
    // A window yet to show opens wide enough for what its cells asked for.
    const int minimum = (przedPokazaniem ? suma : sumaBazy) + dodatki;
    if (lista->minimumWidth() < minimum)
        lista->setMinimumWidth(minimum);
}

} // namespace okna
