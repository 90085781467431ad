#include "sourcesheet.h"

#include "widgets/lazybrowser.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

SourceSheet::SourceSheet(QWidget* parent)
    : QWidget(parent)
    , NameEdit(named(new QLineEdit(this), "NameEdit"))
    , HomeEdit(named(new QLineEdit(this), "HomeEdit"))
    , SubmitEdit(named(new QLineEdit(this), "SubmitEdit"))
    , RetrieveButton(named(new QPushButton(QStringLiteral("Retrieve"), this), "RetrieveButton"))
    , StopButton(named(new QPushButton(QStringLiteral("Stop"), this), "StopButton"))
    , Browser(named(new LazyBrowser(this), "SourceBrowser")) {
    // The maker's menu entry, kept as it was: it never had a function.
    RetrieveButton->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* fillOnly = new QAction(QStringLiteral("Fill Attributes Only[Don't Retrieve Page]"), RetrieveButton);
    fillOnly->setObjectName(QStringLiteral("FillAttributesOnlyM"));
    RetrieveButton->addAction(fillOnly);

    auto* site = new QGroupBox(QStringLiteral("Site"), this);
    auto* grid = new QGridLayout(site);
    grid->addWidget(new QLabel(QStringLiteral("Engine Name:"), site), 0, 0);
    grid->addWidget(NameEdit, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Home URL:"), site), 1, 0);
    grid->addWidget(HomeEdit, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Submit URL:"), site), 2, 0);
    grid->addWidget(SubmitEdit, 2, 1);
    grid->addWidget(RetrieveButton, 2, 2);
    grid->addWidget(StopButton, 2, 3);
    grid->setColumnStretch(1, 1);

    auto* form = new QGroupBox(QStringLiteral("Submit Form"), this);
    auto* formLayout = new QVBoxLayout(form);
    auto* note = new QLabel(
        QStringLiteral("Fill out the Submit URL form with the program values.  See help for more information."),
        form);
    note->setWordWrap(true);
    formLayout->addWidget(note);
    formLayout->addWidget(Browser, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(site);
    layout->addWidget(form, 1);
}

void SourceSheet::display(const EngineEditor& e) {
    setLineText(NameEdit, e.engineName);
    setLineText(HomeEdit, e.homeUrl);
    setLineText(SubmitEdit, e.submitUrl);
}

void SourceSheet::read(EngineEditor& e) const {
    e.engineName = fromQ(NameEdit->text());
    e.homeUrl = fromQ(HomeEdit->text());
    e.submitUrl = fromQ(SubmitEdit->text());
}

} // namespace lodestar
