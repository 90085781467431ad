/*
 * Places and sizes top-level windows: centres one on its screen, brings one to the front, restores
 * or saves a geometry kept under a name in the home through readWindowPlace and writeWindowPlace,
 * and turns a window into a fixed-size dialog.
 */
#include "windowplace.h"

#include "core/error.h"
#include "core/windowplaces.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace lodestar {

void centreOnScreen(QWidget* window) {
    // Falls back to the primary screen; with no screen at all, nothing is moved.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // frameGeometry includes the window manager's frame, so the whole window, title bar included,
    // is centred, and move() takes that frame's top-left corner.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void bringUp(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

bool restorePlace(QWidget* window, const std::filesystem::path& home, const char* name) {
    const auto kept = readWindowPlace(home, name);
    if (!kept) return false;
    QRect place(kept->x, kept->y, kept->width, kept->height);
    // A screen that has gone since, or a window dragged nearly off it, leaves the window where it is.
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen) return false;
    const QRect room = screen->availableGeometry();
    // The size is cut to the screen's room but not below the minimum. For example, 3000 by 2000 on
    // a room of 1920 by 1040 becomes 1920 by 1040; the position is kept as stored.
    place.setSize(place.size().boundedTo(room.size()).expandedTo(window->minimumSizeHint()));
    window->setGeometry(place);
    return true;
}

void keepPlace(const QWidget* window, const std::filesystem::path& home, const char* name) {
    const QRect place =
        window->isMaximized() || window->isFullScreen() ? window->normalGeometry() : window->geometry();
    // An empty geometry is not written.
    if (place.isEmpty()) return;
    try {
        writeWindowPlace(home, name, {place.x(), place.y(), place.width(), place.height()});
    } catch (const Error&) {
    }
}

void makeFixedDialog(QWidget* window, bool alwaysOnTop) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
    // setWindowFlags replaces all earlier flags and, as Qt does for a shown widget, hides it, so
    // the window is shown afterwards.
    window->setWindowFlags(flags);
    // Fixed to the current size hint, so the layout must be finished before this call.
    window->setFixedSize(window->sizeHint());
}

} // namespace lodestar
