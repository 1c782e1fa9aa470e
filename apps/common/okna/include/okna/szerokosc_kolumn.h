#pragma once
// Column widths of a report list, measured in the list's own font and style
// rather than in pixels fixed for one desktop: each column holds its header
// and a representative longest cell, so what the user needs shows whole at
// the window's first size whatever font the platform gives.
#include <QString>
#include <vector>

class QTreeView;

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
};

// Remembers the samples with the list and sizes its columns (see
// DopasujKolumny). The list's minimum width holds every column at its
// header and sample width, with the frame and the vertical scroll bar.
// zPolemWyboru: the cells of column 0 carry a check box.
void UstawKolumny(QTreeView* lista, std::vector<WzorKolumny> wzory, bool zPolemWyboru = false);

// Each column as wide as the widest of its header, its sample and (unless
// the sample says otherwise) its cells now; a list without samples is left
// as it is. Call it again after the list was filled.
void DopasujKolumny(QTreeView* lista);

// The width a cell of `tekst` takes in column `kolumna` of the list.
int SzerokoscKomorki(const QTreeView* lista, int kolumna, const QString& tekst, bool zPolemWyboru);

} // namespace okna
