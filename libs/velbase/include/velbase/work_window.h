// The base library's progress window: one modeless dialog per process with
// up to two bars and two lines of text. The dialog pumps nothing: the caller's
// own event processing keeps it painted.
#pragma once
#include <cstdint>

class QWidget;

namespace velbase {

// kind 1, 2 or 3 opens the dialog owned by `owner` (may be null); any other
// kind closes it. 0, or 3 when it cannot be created (no QApplication).
uint8_t workWindow(uint8_t kind, const char* caption, const char* lineA, const char* lineB,
                   QWidget* owner);
uint8_t setProgressA(uint8_t position);
uint8_t setProgressB(uint8_t position);
uint8_t setAboutA(const char* text);
uint8_t setAboutB(const char* text);

// The open dialog (null when none) and its kind (0 when none), for tests.
QWidget* workWindowDialog();
int workWindowKind();

} // namespace velbase
