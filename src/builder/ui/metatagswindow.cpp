/*
 * Builds the Meta Tags window: a tab of keyword boxes, a tab with the description box, a result
 * box filled by Generate, and a three-panel status bar. showFor copies the profile's keywords and
 * description into the boxes. Each edit recounts its side into the status bar, keywords into the
 * second panel and the description into the third. Generate passes the current boxes, not the
 * profile, to metaTags and shows its lines one per line in the result box.
 */
#include "metatagswindow.h"

#include "builder/metatags.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lodestar {

MetaTagsWindow::MetaTagsWindow(QWidget* parent)
    : QWidget(parent)
    , Pages(named(new QTabWidget(this), "Pages"))
    , DescMemo(named(new QPlainTextEdit(this), "DescMemo"))
    , ResultMemo(named(new QPlainTextEdit(this), "ResultMemo"))
    , GenerateButton(named(new QPushButton(QStringLiteral("Generate"), this), "GenerateButton"))
    , OkButton(named(new QPushButton(QStringLiteral("OK"), this), "OkButton")) {
    setWindowTitle(QStringLiteral("Meta Tags"));
    auto* keywordPage = new QWidget(this);
    auto* keyGrid = new QGridLayout(keywordPage);
    for (int i = 0; i < kKeywordCount; ++i) {
        auto* edit = new QLineEdit(keywordPage);
        edit->setObjectName(QStringLiteral("KeyEdit%1").arg(i + 1));
        // Four boxes a row: box i goes to row i / 4, column i % 4, so the sixth box (i = 5) lands
        // at row 1, column 1.
        keyGrid->addWidget(edit, i / 4, i % 4);
        // Each change recounts every keyword box through keywords(), not just the edited one.
        // setText in showFor fires this too, so the count is current as the window comes up.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            StatusPanels[1]->setText(
                QStringLiteral("%1 Keywords Characters").arg(keywordCharacterCount(keywords())));
        });
        KeyEdits[static_cast<size_t>(i)] = edit;
    }
    // Row 3 takes any spare height of the keyword page.
    keyGrid->setRowStretch(3, 1);
    Pages->addTab(keywordPage, QStringLiteral("Keywords"));
    // In a page of its own, so the page asks for the box's fixed height and not the larger usual one.
    auto* descriptionPage = new QWidget(this);
    (new QVBoxLayout(descriptionPage))->addWidget(DescMemo);
    Pages->addTab(descriptionPage, QStringLiteral("Description"));
    connect(DescMemo, &QPlainTextEdit::textChanged, this, [this] {
        const long count = descriptionCharacterCount(fromQ(DescMemo->toPlainText()));
        StatusPanels[2]->setText(QStringLiteral("%1 Description Characters").arg(count));
    });
    connect(GenerateButton, &QPushButton::clicked, this, &MetaTagsWindow::GenerateClick);
    // OK only closes the window; the edited copies stay in the boxes until the next showFor
    // replaces them.
    connect(OkButton, &QPushButton::clicked, this, &QWidget::close);

    auto* result = new QGroupBox(QStringLiteral("Result"), this);
    auto* resultLayout = new QVBoxLayout(result);
    resultLayout->addWidget(new QLabel(QStringLiteral("Copy to Webpage:"), result));
    resultLayout->addWidget(ResultMemo);
    auto* generateRow = new QHBoxLayout;
    generateRow->addStretch();
    generateRow->addWidget(GenerateButton);
    resultLayout->addLayout(generateRow);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(OkButton);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    const char* firstTexts[] = {"", "Key Count", "Description  Count"};
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i] = new QLabel(QString::fromLatin1(firstTexts[i]), status);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        // The first panel keeps its size (stretch 0), and the two count panels share the rest of
        // the bar equally.
        status->addWidget(StatusPanels[i], i == 0 ? 0 : 1);
    }
    StatusPanels[0]->setMinimumWidth(40);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    layout->addWidget(result);
    layout->addLayout(okRow);
    layout->addWidget(status);
    // The description and the result want a few lines each; the window stays small beside the builder.
    DescMemo->setFixedHeight(100);
    ResultMemo->setFixedHeight(130);
    Pages->setMinimumWidth(520);
    makeFixedDialog(this, true);
}

void MetaTagsWindow::showFor(const Profile& profile) {
    for (int i = 0; i < kKeywordCount; ++i)
        KeyEdits[static_cast<size_t>(i)]->setText(toQ(profile[Profile::keyword(i)]));
    // Every line of the description with its line break, the last one included.
    QString description;
    for (const auto& line : profile.description)
        description += toQ(line) + QLatin1Char('\n');
    DescMemo->setPlainText(description);
    bringUp(this);
}

std::vector<std::string> MetaTagsWindow::keywords() const {
    std::vector<std::string> out;
    for (const QLineEdit* edit : KeyEdits)
        out.push_back(fromQ(edit->text()));
    return out;
}

void MetaTagsWindow::GenerateClick() {
    // Reads the boxes at click time, so edits made since showFor are in the result. The lines
    // metaTags returns are joined with line breaks.
    ResultMemo->setPlainText(toQ(metaTags(keywords(), fromQ(DescMemo->toPlainText()))).join(QLatin1Char('\n')));
}

void MetaTagsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
}

} // namespace lodestar
