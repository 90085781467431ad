#pragma once
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace lodestar {

// The small window that asks for the character and word limits of a limited-text placeholder picked
// in the Engine Builder's field grid. Enter moves from the first box to the second and then finishes.
class LimitsWindow : public QWidget {
    Q_OBJECT
public:
    explicit LimitsWindow(QWidget* parent = nullptr);

    // Shown, not modally, for a placeholder such as "$DESCCW$": the caption names it.
    void showFor(const QString& placeholder);

signals:
    // "Done": the grid's current value takes these limits as typed.
    void limitsChosen(const std::string& characters, const std::string& words);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DoneClick();

    QLineEdit* CharsEdit;
    QLineEdit* WordsEdit;
    QPushButton* DoneButton;
};

} // namespace lodestar
