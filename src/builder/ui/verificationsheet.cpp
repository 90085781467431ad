/*
 * Builds the verification sheet's widgets and keeps its result list and the rows_ vector in step,
 * with one row per top-level tree item at the same index. A test run calls clearResults, then
 * addResult for each engine. Each added row becomes current, which fires showSelected through
 * currentItemChanged. showSelected enables Yes and No only for a sent answer and, once the sheet
 * is visible, loads the answer or the capture into the browser. showCategories fills the category
 * drop-down and remembers its engine, which the activated handler needs before it emits
 * categoryChosen.
 */
#include "verificationsheet.h"

#include "html/pageforms.h"
#include "html/tagscanner.h"
#include "widgets/lazybrowser.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>

namespace lodestar {

namespace {

// Failed, and any value the switch does not list, falls through to "Failed".
const char* outcomeText(TestResult::Outcome outcome) {
    switch (outcome) {
    case TestResult::Outcome::Sent:
        return "Sent";
    case TestResult::Outcome::Refused:
        return "Refused";
    case TestResult::Outcome::Failed:
        break;
    }
    return "Failed";
}

// The answer's type for the browser: its own character set when its header names one, else UTF-8 for
// bytes that are UTF-8, else whatever the page's meta tag says.
QString answerType(const TestResult& result) {
    std::string charset = contentTypeCharset(result.contentType);
    if (charset.empty() && isUtf8(result.answer)) charset = "utf-8";
    return toQ(charset.empty() ? std::string("text/html") : "text/html;charset=" + charset);
}

} // namespace

VerificationSheet::VerificationSheet(QWidget* parent)
    : QWidget(parent)
    , SubmitButton(named(new QPushButton(QStringLiteral("Submit"), this), "VerifySubmitButton"))
    , StopButton(named(new QPushButton(QStringLiteral("Stop"), this), "VerifyStopButton"))
    , CategoryLabel(named(new QLabel(QStringLiteral("Category:"), this), "TestCategoryLabel"))
    , CategoryCombo(named(new QComboBox(this), "TestCategoryCombo"))
    , SuccessLabel(named(new QLabel(QStringLiteral("Was it successful?"), this), "SuccessLabel"))
    , YesButton(named(new QPushButton(QStringLiteral("Yes"), this), "YesButton"))
    , NoButton(named(new QPushButton(QStringLiteral("No"), this), "NoButton"))
    , ResultList(named(new QTreeWidget(this), "TestResultList"))
    , Browser(named(new LazyBrowser(this), "VerifyBrowser")) {
    // "Stop" ends a test run; "Yes" and "No" wait for an answer that was sent.
    StopButton->setEnabled(false);
    YesButton->setEnabled(false);
    NoButton->setEnabled(false);
    YesButton->setToolTip(QStringLiteral("The submission passed: counted as a Passed site on the Report Grid "
                                         "once, and a text of the answer proposed for \"Passed when\"."));
    NoButton->setToolTip(
        QStringLiteral("The submission failed: a text of the answer proposed for \"Failed when\"."));
    // The label repeats the Yes button's tip, so hovering the question explains what a pass counts
    // for.
    SuccessLabel->setToolTip(YesButton->toolTip());
    CategoryCombo->setMinimumContentsLength(24);
    CategoryCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CategoryCombo->setToolTip(QStringLiteral("The category a test of this engine sends"));

    ResultList->setHeaderLabels({QStringLiteral("Engine"), QStringLiteral("Result"), QStringLiteral("Status"),
                                 QStringLiteral("Reason"), QStringLiteral("Time")});
    ResultList->setRootIsDecorated(false);
    ResultList->setUniformRowHeights(true);
    // Caps the list at about eight text lines so the browser below keeps most of the height.
    ResultList->setMaximumHeight(fontMetrics().height() * 8);
    QHeaderView* header = ResultList->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Only the Reason column stretches; the other columns size to their contents.
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    connect(ResultList, &QTreeWidget::currentItemChanged, this, &VerificationSheet::showSelected);
    // An answer is shown to be read: its scripts, run again, could send the form once more.
    connect(Browser, &LazyBrowser::created, this, [](WebBrowser* browser) {
        browser->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    });
    connect(CategoryCombo, &QComboBox::activated, this, [this](int index) {
        // categoryEngine_ is empty whenever the combo has no categories, so nothing is emitted
        // then, and nothing is emitted for index -1.
        if (!categoryEngine_.empty() && index >= 0) emit categoryChosen(categoryEngine_, index);
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(SubmitButton);
    bar->addWidget(StopButton);
    bar->addSpacing(12);
    bar->addWidget(CategoryLabel);
    bar->addWidget(CategoryCombo, 1);
    auto* judge = new QHBoxLayout;
    judge->addWidget(SuccessLabel);
    judge->addWidget(YesButton);
    judge->addWidget(NoButton);
    judge->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(ResultList);
    layout->addLayout(judge);
    layout->addWidget(Browser, 1);
    // Starts the drop-down empty and disabled, with its "(none to choose)" placeholder.
    showCategories({}, {}, std::nullopt);
}

void VerificationSheet::showCategories(const std::string& engine, const Lines& categories,
                                       std::optional<int> chosen) {
    // An engine is kept only with its categories, which is what lets the activated handler tell an
    // empty drop-down apart.
    categoryEngine_ = categories.empty() ? std::string() : engine;
    CategoryCombo->clear();
    CategoryCombo->addItems(toQ(categories));
    // nullopt becomes -1, which selects nothing and shows the placeholder; chosen 2 selects the
    // third category.
    CategoryCombo->setCurrentIndex(chosen.value_or(-1));
    CategoryCombo->setEnabled(!categories.empty());
    CategoryCombo->setPlaceholderText(categories.empty() ? QStringLiteral("(none to choose)")
                                                         : QStringLiteral("Choose one"));
    CategoryLabel->setText(categories.empty() ? QStringLiteral("Category:") : toQ("Category of " + engine + ":"));
}

void VerificationSheet::clearResults() {
    rows_.clear();
    ResultList->clear();
    // With the list empty, showSelected disables Yes and No and blanks the browser if one exists.
    showSelected();
}

void VerificationSheet::addResult(const std::string& engine, TestResult result) {
    // The outcome is copied because result is moved into rows_ below, before the item is made.
    const TestResult::Outcome outcome = result.outcome;
    const QStringList texts{toQ(engine), QString::fromLatin1(outcomeText(outcome)),
                            result.status ? QString::number(result.status) : QString(), toQ(result.reason),
                            outcome == TestResult::Outcome::Refused || result.milliseconds == 0
                                ? QString()
                                : QStringLiteral("%1 ms").arg(result.milliseconds)};
    // The row must exist before setCurrentItem, because that fires showSelected, which looks the
    // row up by index in rows_.
    rows_.push_back({engine, std::move(result)});
    auto* item = new QTreeWidgetItem(ResultList, texts);
    // The Reason text is repeated as a tip, for a reason wider than its column.
    item->setToolTip(3, texts[3]);
    ResultList->setCurrentItem(item);
}

const TestResult* VerificationSheet::selectedResult() const {
    const int row = ResultList->indexOfTopLevelItem(ResultList->currentItem());
    // The item's index doubles as the rows_ index. The pointer lasts only until rows_ next
    // changes.
    return row < 0 || row >= static_cast<int>(rows_.size()) ? nullptr : &rows_[static_cast<size_t>(row)].result;
}

std::string VerificationSheet::selectedEngine() const {
    const int row = ResultList->indexOfTopLevelItem(ResultList->currentItem());
    return row < 0 || row >= static_cast<int>(rows_.size()) ? std::string()
                                                            : rows_[static_cast<size_t>(row)].engine;
}

bool VerificationSheet::countSelected() {
    const int row = ResultList->indexOfTopLevelItem(ResultList->currentItem());
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    // std::exchange marks the row counted and returns its old flag, so the first call gives true
    // and every later one gives false.
    return !std::exchange(rows_[static_cast<size_t>(row)].counted, true);
}

void VerificationSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showSelected skips the browser while the sheet is hidden, so the current row is loaded once
    // the sheet is shown.
    showSelected();
}

void VerificationSheet::showSelected() {
    const TestResult* result = selectedResult();
    const bool sent = result && result->outcome == TestResult::Outcome::Sent;
    YesButton->setEnabled(sent);
    NoButton->setEnabled(sent);
    // The browser, a Chromium of its own, starts only once the sheet is looked at.
    if (!isVisible() || (!result && !Browser->hasBrowser())) return;
    WebBrowser* browser = Browser->browser();
    if (!result) {
        browser->setContent({}, QStringLiteral("text/plain"));
    } else if (!result->answer.empty() || sent) {
        browser->setContent(QByteArray::fromStdString(result->answer), answerType(*result),
                            QUrl(toQ(result->answerUrl)));
    } else {
        // Otherwise the capture is shown as text, each line ended by a newline: {"a","b"} gives
        // "a\nb\n".
        std::string text;
        for (const auto& line : result->capture)
            text += line + "\n";
        browser->setContent(QByteArray::fromStdString(text), QStringLiteral("text/plain;charset=utf-8"));
    }
}

} // namespace lodestar
