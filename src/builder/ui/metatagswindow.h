#pragma once
#include "data/profile.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lodestar {

// The "Meta Tags" window: the two meta tags for a web page's head, made from copies of the profile's
// keywords and description. Editing the copies changes nothing in the profile.
class MetaTagsWindow : public QWidget {
    Q_OBJECT
public:
    explicit MetaTagsWindow(QWidget* parent = nullptr);

    // Shows the window with fresh copies of the profile's keywords and description.
    void showFor(const Profile& profile);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<std::string> keywords() const;
    void GenerateClick();

    QTabWidget* Pages;
    std::array<QLineEdit*, kKeywordCount> KeyEdits;
    QPlainTextEdit* DescMemo;
    QPlainTextEdit* ResultMemo;
    QPushButton* GenerateButton;
    QPushButton* OkButton;
    std::array<QLabel*, 3> StatusPanels;
};

} // namespace lodestar
