#pragma once
#include "data/profile.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lodestar {

// The single-site check window ("Verify Details"), opened from the Engine Builder's "Submit
// Verification" sheet: the profile listed for a test submission to one site, in a table the user may
// edit (the edits are used nowhere). "OK" tells the builder that the details were checked.
class SiteCheckWindow : public QDialog {
    Q_OBJECT
public:
    explicit SiteCheckWindow(QWidget* parent = nullptr);

    QTableWidget* Grid;
    QPlainTextEdit* DescriptionMemo;
    QLineEdit* TimeoutEdit;
    QPushButton* CancelButton;
    QPushButton* OkButton;

    // Fills the table from the profile and the main window's category box, and shows the window.
    void showFor(const Profile& profile, const std::string& category);

signals:
    void checked();
};

} // namespace lodestar
