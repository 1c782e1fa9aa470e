#include "etykieta_skracana.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace eksport {
namespace {

// What the label asks for at most: about as much as a format name.
constexpr int kZnakowWskazanych = 30;
// The tool tip's lines: a definition has no blanks to wrap at.
constexpr int kZnakowWLinii = 80;

} // namespace

EtykietaSkracana::EtykietaSkracana(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

QSize EtykietaSkracana::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    const int ramka = s.width() - fontMetrics().horizontalAdvance(text());
    s.setWidth(std::min(s.width(), ramka + kZnakowWskazanych * fontMetrics().averageCharWidth()));
    return s;
}

QSize EtykietaSkracana::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    const int ramka = s.width() - fontMetrics().horizontalAdvance(text());
    s.setWidth(std::min(s.width(), ramka + fontMetrics().horizontalAdvance(QStringLiteral("…"))));
    return s;
}

QString EtykietaSkracana::widocznyTekst() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * margin());
}

QString EtykietaSkracana::tekstPodpowiedzi() const
{
    // Escaped, so a literal that looks like markup shows as typed.
    QStringList linie;
    for (qsizetype i = 0; i < text().size(); i += kZnakowWLinii)
        linie << text().mid(i, kZnakowWLinii).toHtmlEscaped();
    return "<p style='white-space:pre'>" + linie.join("<br>") + "</p>";
}

bool EtykietaSkracana::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        // The tool tip is the whole text, whatever was set last.
        const auto* pomoc = static_cast<QHelpEvent*>(e);
        if (text().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(pomoc->globalPos(), tekstPodpowiedzi(), this);
        return true;
    }
    return QLabel::event(e);
}

void EtykietaSkracana::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect obszar = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, obszar, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), widocznyTekst(), foregroundRole());
}

} // namespace eksport
