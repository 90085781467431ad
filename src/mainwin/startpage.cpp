/*
 * Builds the start page: a full-width first-steps label above two equal columns, one with the
 * project list, New and Open, the picture and the welcome box, the other with the open project's
 * last-modified date, notes and log. The label is shown only while the project list has no rows.
 * The constructor ties the list model's insert, remove and reset signals to
 * showFirstStepsWhenEmpty, so the label follows the list whoever fills it. The destructor cuts
 * those connections before the list's own teardown.
 */
#include "startpage.h"

#include "widgets/pagewidgets.h"
#include "widgets/picture.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

// Each child gets this page as parent and is passed through named with the object name it is
// looked up by.
StartPage::StartPage(QWidget* parent)
    : QWidget(parent)
    , FirstStepsLabel(named(new QLabel(QStringLiteral("No project yet: press New and name one for your web site.\n"
                                                      "Then fill in Site Info, tick engines in Sites & "
                                                      "Categories and press Submit."),
                                       this),
                            "FirstStepsLabel"))
    , ProjectList(named(new QListWidget(this), "ProjectList"))
    , NewButton(named(new QPushButton(QStringLiteral("New"), this), "NewButton"))
    , OpenButton(named(new QPushButton(QStringLiteral("Open"), this), "OpenButton"))
    , DateLabel(named(new QLabel(QStringLiteral("Date"), this), "DateLabel"))
    , NotesMemo(named(new QPlainTextEdit(this), "NotesMemo"))
    , LogMemo(named(new QPlainTextEdit(this), "LogMemo"))
    , WelcomeMemo(named(new QPlainTextEdit(this), "WelcomeMemo")) {
    FirstStepsLabel->setWordWrap(true);
    FirstStepsLabel->setFrameShape(QFrame::StyledPanel);
    FirstStepsLabel->setMargin(6);
    // Every change of the list passes through its model, whoever fills it.
    const auto* model = ProjectList->model();
    // No initial call is needed: the list starts empty, so the label's default visible state
    // already matches.
    connect(model, &QAbstractItemModel::rowsInserted, this, &StartPage::showFirstStepsWhenEmpty);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &StartPage::showFirstStepsWhenEmpty);
    connect(model, &QAbstractItemModel::modelReset, this, &StartPage::showFirstStepsWhenEmpty);
    WelcomeMemo->setReadOnly(true);
    // Capped so the welcome box does not compete with the project list for the column's spare
    // height.
    WelcomeMemo->setMaximumHeight(70);
    auto* picture = new QLabel(this);
    picture->setPixmap(productPicture(QSize(250, 110)));

    auto* projectButtons = new QHBoxLayout;
    projectButtons->addWidget(NewButton);
    projectButtons->addWidget(OpenButton);
    projectButtons->addStretch();
    auto* projects = new QVBoxLayout;
    projects->addWidget(titleLabel(QStringLiteral("Start :: Projects"), this));
    // Stretch 1 gives the project list all spare height of the column; the buttons, picture and
    // welcome box keep their own size.
    projects->addWidget(ProjectList, 1);
    projects->addLayout(projectButtons);
    projects->addWidget(picture);
    projects->addWidget(WelcomeMemo);

    auto* modified = new QHBoxLayout;
    modified->addWidget(new QLabel(QStringLiteral("Last Modified:"), this));
    modified->addWidget(DateLabel, 1);
    auto* details = new QVBoxLayout;
    details->addWidget(titleLabel(QStringLiteral("Project :: Details"), this));
    details->addLayout(modified);
    details->addWidget(new QLabel(QStringLiteral("Notes"), this));
    // Notes and log each have stretch 1, so they share the spare height of the details column
    // equally.
    details->addWidget(NotesMemo, 1);
    details->addWidget(new QLabel(QStringLiteral("Log"), this));
    details->addWidget(LogMemo, 1);

    auto* columns = new QHBoxLayout;
    // Equal stretches split the page's width evenly between projects and details.
    columns->addLayout(projects, 1);
    columns->addLayout(details, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FirstStepsLabel); // across both columns, one line each on a usual screen
    layout->addLayout(columns, 1);
}

// The list empties its model as it is destroyed, after the label is gone.
StartPage::~StartPage() {
    // Removes every connection from the model to this page, so a rowsRemoved or modelReset sent
    // during the list's teardown cannot reach the destroyed label.
    ProjectList->model()->disconnect(this);
}

void StartPage::showFirstStepsWhenEmpty() {
    // Removing the last project shows the label again; inserting the first hides it.
    FirstStepsLabel->setVisible(ProjectList->count() == 0);
}

} // namespace lodestar
