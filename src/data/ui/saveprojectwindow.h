#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace lodestar {

// The Save Project As window. Its name field keeps its text between showings: it
// is the name the project was last saved under.
class SaveProjectWindow : public QWidget {
    Q_OBJECT
public:
    explicit SaveProjectWindow(QWidget* parent = nullptr);

    QLineEdit* NameEdit;
    QPushButton* SaveButton;

    void SaveButtonClick();

signals:
    // The main window saves; the window closes only when that worked.
    void saveRequested(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace lodestar
