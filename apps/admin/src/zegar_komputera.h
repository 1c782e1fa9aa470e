#pragma once
// Setting the PC's clock and opening the desktop's date and time tool.
//
// The program never runs with raised rights: the clock is set through
// systemd's time service (`timedatectl set-time`), which asks the system's
// own authorisation. A refusal (no right, automatic time synchronisation on,
// no time service) is reported as such, never shown as success.
#include "platform/clock.h"

#include <QWidget>
#include <functional>

namespace admin {

// Sets the PC's wall clock to `czas` (local time); true when the system took it.
bool UstawZegarKomputera(const platform::LocalDateTime& czas);

// Opens the desktop's date and time settings tool and returns when the user
// closes it; false when no such tool is installed.
bool PanelDatyICzasu(QWidget* okno);

// Sets the clock from the time standard's reading and tells the user:
// "Czas komputera został zsynchronizowany z wzorcem czasu" on success, or
// once per run of the program "Nie udało się ustawić zegara komputera.".
void SynchronizujZegarKomputera(const platform::LocalDateTime& czas);

// Test seams: replace the two system actions; null restores the real ones.
struct ZegarKomputeraHooks {
    std::function<bool(const platform::LocalDateTime&)> ustawZegar;
    std::function<bool(QWidget*)> panelDatyICzasu;
};
void setZegarKomputeraHooks(ZegarKomputeraHooks* hooks);
// Forgets that the refusal was shown in this run (tests).
void resetZegarKomputera();

} // namespace admin
