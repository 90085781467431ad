#pragma once
// The message boxes of the windows: showMessage() of the core, shown as modal QMessageBox windows
// in front of the window the user is looking at.
class QWidget;

namespace lodestar {

// Routes showMessage() to modal QMessageBox windows. A box is parented to the window named by a
// living MessageParent, else the active modal window, else the active window, and stays on top, so
// it is never hidden behind a window that stays on top itself (Verify Details, Batch List, ...).
void installMessageBoxHandler();

// While one lives, messages are shown over `window`: for a window that shows a message as it
// opens, before the window manager has made it the active one.
class MessageParent {
public:
    explicit MessageParent(QWidget* window);
    ~MessageParent();
    MessageParent(const MessageParent&) = delete;
    MessageParent& operator=(const MessageParent&) = delete;

private:
    QWidget* previous_;
};

// The window a message shown now would be parented to (null when there is none).
QWidget* messageParentWindow();

} // namespace lodestar
