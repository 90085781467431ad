#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace lodestar {

// The "Save Engine DB Project" window: the name under which the builder database is saved in
// Engine DB/.
class SaveEngineDbWindow : public QWidget {
    Q_OBJECT
public:
    explicit SaveEngineDbWindow(QWidget* parent = nullptr);

    void clearName();

signals:
    // "Save" or Enter: the builder saves and closes the window when it did.
    void saveRequested(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* NameEdit;
    QPushButton* SaveButton;
};

} // namespace lodestar
