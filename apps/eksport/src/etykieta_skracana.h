#pragma once
// A one-line label for a text of any length (a format definition holds up to
// 1000 characters): it never widens its window past what the rest of the
// window needs, shows as much of the text as fits with "…" at the cut, and
// gives the whole text as its tool tip. text() stays the whole text.
#include <QLabel>

namespace eksport {

class EtykietaSkracana : public QLabel {
    Q_OBJECT
public:
    // The text is always plain: a definition's literal may look like markup.
    explicit EtykietaSkracana(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it shows at the label's present width.
    QString widocznyTekst() const;
    // The tool tip: the whole text in lines short enough for the screen.
    QString tekstPodpowiedzi() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace eksport
