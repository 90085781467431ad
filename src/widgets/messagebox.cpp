/*
 * Routes the core's message handler to modal QMessageBox windows and chooses the window each box
 * sits over. namedParent holds one process-wide guarded pointer. MessageParent sets it on
 * construction and restores the previous value on destruction, so nested MessageParent objects
 * stack when destroyed in reverse order. messageParentWindow reads that pointer first, then falls
 * back to the modal and active windows. The installed handler maps kinds and button sets onto Qt's
 * and maps the pressed button back.
 */
#include "messagebox.h"

#include "core/messages.h"
#include "qtext.h"

#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace lodestar {

namespace {

// A function-local static is created on first use; QPointer turns null when its window is
// destroyed, so a closed window is never returned.
QPointer<QWidget>& namedParent() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

MessageParent::MessageParent(QWidget* window)
    : previous_(namedParent()) {
    namedParent() = window;
}

MessageParent::~MessageParent() {
    // Puts back the window named before this one, so an inner MessageParent hands over to the
    // outer one.
    namedParent() = previous_;
}

QWidget* messageParentWindow() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr; // no windows to be over
    // A named window that is hidden is passed over; window() gives its top-level window, so a
    // child widget may be named.
    if (QWidget* named = namedParent(); named && named->isVisible()) return named->window();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

void installMessageBoxHandler() {
    setMessageHandler([](MessageKind kind, const std::string& text, MessageButtons buttons) {
        QMessageBox::Icon icon = QMessageBox::Information;
        if (kind == MessageKind::Warning)
            icon = QMessageBox::Warning;
        else if (kind == MessageKind::Error)
            icon = QMessageBox::Critical;
        QMessageBox::StandardButtons set = QMessageBox::Ok;
        if (buttons == MessageButtons::YesNo)
            set = QMessageBox::Yes | QMessageBox::No;
        else if (buttons == MessageButtons::YesNoCancel)
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        else if (buttons == MessageButtons::OkCancel)
            set = QMessageBox::Ok | QMessageBox::Cancel;
        QMessageBox box(icon, QApplication::applicationDisplayName(), toQ(text), set, messageParentWindow());
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        QPushButton* open = nullptr;
        // The Open button has an action role, so exec() gives no standard button for it;
        // clickedButton() is checked before the switch.
        if (buttons == MessageButtons::OkOpen) open = box.addButton(QStringLiteral("Open"), QMessageBox::ActionRole);
        const int answer = box.exec();
        if (open && box.clickedButton() == open) return MessageAnswer::Open;
        switch (answer) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            // Ok and any result not matched above end as Ok.
            return MessageAnswer::Ok;
        }
    });
}

} // namespace lodestar
