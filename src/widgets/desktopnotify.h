#pragma once
// A desktop notification, for what ends while the user looks elsewhere (a run, a batch).
#include <QString>

namespace lodestar {

// Shows a notification through the desktop's notification service (freedesktop.org, over D-Bus).
// A desktop without one shows nothing: the same text is in the window's status bar.
void notifyDesktop(const QString& title, const QString& text);

} // namespace lodestar
