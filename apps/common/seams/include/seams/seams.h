#pragma once
#include "seams/seams_core.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <typeindex>
#include <vector>

// The windows' part of the seams: the program's modal dialogs, opening an
// address, the printers, shown windows, the main window's loop and the window
// registry; with "seams/seams_core.h" everything a test must script or
// observe. Nothing else in the programs calls QMessageBox, QDesktopServices
// or exit. Linking this part (zelvaro_seams) installs the message box as the
// presenter of seams::messageBox.
namespace seams {

// Runs one of the program's own modal dialogs: a handler registered for its
// objectName (tests) acts on it and gives the result; otherwise exec().
int execDialog(QDialog& dialog);

// Asks the desktop to open an address (mail or web); its result is not examined.
void openUrl(const QUrl& url);

// The installed printers' names, in the order the system lists them.
QStringList printerNames();

// The room the window system's frame takes about a window: none before the
// window has a native handle, and on platforms that learn the frame only once
// the window is on the screen (X11), none until then.
QMargins frameMargins(const QWidget& window);

// Records that a window became visible (for process tests waiting on start-up).
void noteShown(QWidget* window);

// The end of every program's main(): when the start-up went through
// (`started`), shows the main window, runs the event loop and gives its
// code; the program's own exit code wherever it ended itself.
int runMainWindow(QWidget& window, bool started);

// Windows that the program loads without showing: created hidden on first
// use with their Form_Load run once, kept until unloaded. Never unload a
// window from inside one of its own handlers without guarding with QPointer.
class WindowRegistry {
public:
    template <class W>
    W& get()
    {
        auto key = std::type_index(typeid(W));
        if (auto it = windows_.find(key); it != windows_.end() && it->second)
            return *static_cast<W*>(it->second.data());
        auto* w = new W();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        windows_[key] = w;
        if constexpr (requires(W& x) { x.Form_Load(); })
            w->Form_Load();
        return *w;
    }
    template <class W>
    bool isLoaded() const
    {
        auto it = windows_.find(std::type_index(typeid(W)));
        return it != windows_.end() && it->second;
    }
    template <class W>
    void unload()
    {
        auto it = windows_.find(std::type_index(typeid(W)));
        if (it == windows_.end())
            return;
        if (QWidget* w = it->second.data()) {
            w->hide();
            w->deleteLater();
        }
        windows_.erase(it);
    }
    void unloadAll();

private:
    std::map<std::type_index, QPointer<QWidget>> windows_;
};

// The registry of the program's windows loaded without showing: one for the
// process, kept apart from the program's values so that code reading those
// never reaches a window.
WindowRegistry& programWindows();

} // namespace seams
