#include "filtr_cyfr.h"

#include "admindata/czytniki.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdint>

namespace admin {
namespace {

class FiltrCyfr : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(obj, event);
        const auto* e = static_cast<QKeyEvent*>(event);
        int16_t kod = -1;  // -1: a key that types no character (arrows, Delete)
        switch (e->key()) {
        case Qt::Key_Backspace: kod = 8; break;
        case Qt::Key_Tab: kod = 9; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: kod = 13; break;
        default:
            if (e->modifiers() & Qt::ControlModifier) {
                // Ctrl with a letter types a control character (paste, cut).
                if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
                    kod = static_cast<int16_t>(e->key() - Qt::Key_A + 1);
            } else if (!e->text().isEmpty()) {
                kod = static_cast<int16_t>(e->text().at(0).unicode());
            }
        }
        if (kod < 0)
            return false;
        admindata::FiltrujCyfry(kod);
        return kod == 0;
    }
};

} // namespace

void FiltrujCyfryWPolu(QLineEdit* pole)
{
    pole->installEventFilter(new FiltrCyfr(pole));
    // Pasting through the context menu would pass the filter.
    pole->setContextMenuPolicy(Qt::NoContextMenu);
}

} // namespace admin
