#pragma once
#include <QToolButton>

class QAction;
class QLineEdit;

namespace lodestar {

// "New Key" beside Site Info's password: puts a new IndexNow key into the field (asking before it
// replaces a password), and its menu's "Save key file..." writes the field's key as KEY.txt into a
// folder the user chooses, the site's web root. The key is made as `lodestar-cli key new` makes it.
class KeyButton : public QToolButton {
    Q_OBJECT
public:
    KeyButton(QLineEdit* password, QWidget* parent);

    QAction* SaveKeyFileM;

    void newKey();
    void saveKeyFile();

private:
    QLineEdit* password_;
    QString lastFolder_; // where the last key file went, offered again
};

} // namespace lodestar
