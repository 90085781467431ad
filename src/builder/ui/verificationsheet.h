#pragma once
#include "builder/testsubmission.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace lodestar {

class LazyBrowser;

// The Engine Builder's "Submit Verification" sheet: the category a test sends for the engine selected in
// the list, the engines of the last test with how each ended, and the answer of the one selected in the
// list below them shown in the browser, for the person to judge with "Yes" or "No".
class VerificationSheet : public QWidget {
    Q_OBJECT
public:
    explicit VerificationSheet(QWidget* parent = nullptr);

    // The drop-down for `engine`: its own categories (none: the drop-down is off), `chosen` selected, or
    // none when nullopt.
    void showCategories(const std::string& engine, const Lines& categories, std::optional<int> chosen);
    const std::string& categoryEngine() const { return categoryEngine_; }

    // The list of a test run: emptied at its start, a row added as each engine ends and selected.
    void clearResults();
    void addResult(const std::string& engine, TestResult result);
    // The selected row's engine and result; null when none is selected.
    const TestResult* selectedResult() const;
    std::string selectedEngine() const;
    // Counts the selected row's "Yes": true the first time only, so a test counts as one pass.
    bool countSelected();

    QPushButton* SubmitButton;
    QPushButton* StopButton;
    QLabel* CategoryLabel;
    QComboBox* CategoryCombo;
    QLabel* SuccessLabel;
    QPushButton* YesButton;
    QPushButton* NoButton;
    QTreeWidget* ResultList;
    LazyBrowser* Browser;

signals:
    // The person chose category `position` of the engine the drop-down shows.
    void categoryChosen(const std::string& engine, int position);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        std::string engine;
        TestResult result;
        bool counted = false;
    };
    // The selected row's answer in the browser, "Yes" and "No" for an answer that was sent.
    void showSelected();

    std::string categoryEngine_;
    std::vector<Row> rows_;
};

} // namespace lodestar
