/*
 * A tool button that puts a new IndexNow key into a password field when clicked. Its drop-down
 * menu writes the field's key as a file into a folder the user picks. Both handlers catch Error
 * and show it in a message box, so nothing is thrown to Qt. The only state is the last folder that
 * got a key file, offered as the start of the next folder dialog.
 */
#include "keybutton.h"

#include "core/error.h"
#include "core/messages.h"
#include "submit/indexnow.h"
#include "submit/indexnowkey.h"
#include "widgets/filechooser.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>

namespace lodestar {

KeyButton::KeyButton(QLineEdit* password, QWidget* parent)
    : QToolButton(parent)
    , password_(password) {
    setText(QStringLiteral("New Key"));
    setToolTip(QStringLiteral("Make a new IndexNow key as the password; the arrow saves it as a key file"));
    auto* menu = new QMenu(this);
    SaveKeyFileM = named(menu->addAction(QStringLiteral("Save key file...")), "SaveKeyFileM");
    setMenu(menu);
    // A click makes a key; the arrow opens the menu.
    setPopupMode(QToolButton::MenuButtonPopup);
    connect(this, &QToolButton::clicked, this, &KeyButton::newKey);
    connect(SaveKeyFileM, &QAction::triggered, this, &KeyButton::saveKeyFile);
}

void KeyButton::newKey() {
    // The password may be a login that engines use: it is not replaced unasked.
    if (!password_->text().isEmpty() &&
        showMessage(MessageKind::Warning,
                    "Replace the password with a new IndexNow key? The site must then serve the new key file.",
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // If newIndexNowKey throws, the field keeps its old text.
    try {
        password_->setText(toQ(newIndexNowKey()));
    } catch (const Error& e) {
        showMessage(MessageKind::Error, e.what());
    }
}

void KeyButton::saveKeyFile() {
    const std::string key = fromQ(password_->text());
    // The key is checked before the folder dialog, so a bad field never leads to asking for a
    // folder.
    if (!isIndexNowKey(key)) {
        showMessage(MessageKind::Warning, "The password is no IndexNow key (8 to 128 letters, digits or \"-\"). "
                                          "Press New Key to make one.");
        return;
    }
    const QString folder = chooseFolder(this, QStringLiteral("Save Key File into the Site's Web Root"),
                                        lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
    // An empty result means the dialog was cancelled: nothing is written and lastFolder_ stays as
    // it was.
    if (folder.isEmpty()) return;
    try {
        const auto file = writeKeyFile(fromQ(folder), key);
        // The folder is remembered only after writeKeyFile has returned, so a failed write offers
        // the previous folder again.
        lastFolder_ = folder;
        showMessage(MessageKind::Information,
                    "Key file saved to: " + file.string() + "\nThe site must serve it at /" + key + ".txt.");
    } catch (const Error& e) {
        showMessage(MessageKind::Error, e.what());
    }
}

} // namespace lodestar
