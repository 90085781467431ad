#pragma once
#include "core/lines.h"

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lodestar {

// Asks which texts of an engine's answer tell how its submission went: the texts of its "$PASSED$" or
// "$FAILED$" section, one a line, the program's proposal first, for the person to edit before they are
// stored. Window-modal to the Engine Builder, so its tests and the person go on with the window around it.
class AnswerTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit AnswerTextDialog(QWidget* parent = nullptr);

    // Shown for `engine`'s section `marker` ("$PASSED$" or "$FAILED$") holding `texts`, the first of
    // them `proposed` by the program.
    void ask(const std::string& engine, const std::string& marker, const Lines& texts, bool proposed);

    QLabel* PromptLabel;
    QPlainTextEdit* TextsEdit;
    QPushButton* StoreButton;
    QPushButton* CancelButton;

signals:
    // "Store": the section is to hold these texts (none: no section).
    void stored(const std::string& engine, const std::string& marker, const Lines& texts);

private:
    std::string engine_, marker_;
};

} // namespace lodestar
