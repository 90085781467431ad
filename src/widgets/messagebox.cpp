#include "messagebox.h"

#include "core/messages.h"
#include "qtext.h"

#include <QApplication>
#include <QMessageBox>

namespace lodestar {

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
        else if (buttons == MessageButtons::OkCancel)
            set = QMessageBox::Ok | QMessageBox::Cancel;
        QMessageBox box(icon, QApplication::applicationDisplayName(), toQ(text), set,
                        QApplication::activeWindow());
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        default:
            return MessageAnswer::Ok;
        }
    });
}

} // namespace lodestar
