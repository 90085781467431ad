/*
 * Lays out the Source sheet and moves its values between its widgets and an EngineEditor. The
 * constructor builds a Site group (name, pages, login) and a Submit Form group around the
 * LazyBrowser. Retrieve's context menu carries the Fill Attributes Only action, and the separate
 * button only triggers that action, so one connection to the action serves both. display fills the
 * fields from the editor, taking the login page and login data from the first two lines of the
 * login section of its session lines. read writes the fields back and rewrites that section only
 * when either login field changed.
 */
#include "sourcesheet.h"

#include "builder/sessionlines.h"
#include "submit/engineblock.h"
#include "widgets/lazybrowser.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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
    , FillOnlyAction(named(new QAction(QStringLiteral("Fill Attributes Only[Don't Retrieve Page]"), this),
                           "FillAttributesOnlyM"))
    , FillOnlyButton(named(new QPushButton(QStringLiteral("Fill Attributes Only"), this), "FillOnlyButton"))
    , LoginPageEdit(named(new QLineEdit(this), "LoginPageEdit"))
    , LoginDataEdit(named(new QLineEdit(this), "LoginDataEdit"))
    , CaptureLoginButton(named(new QPushButton(QStringLiteral("Capture Login"), this), "CaptureLoginButton"))
    , Browser(named(new LazyBrowser(this), "SourceBrowser")) {
    // ActionsContextMenu makes a right-click on Retrieve list the button's actions, here only
    // FillOnlyAction.
    RetrieveButton->setContextMenuPolicy(Qt::ActionsContextMenu);
    RetrieveButton->addAction(FillOnlyAction);
    const QString fillTip = QStringLiteral("Reads the form shown below into the Attributes sheet without sending "
                                           "it, and proposes a value for each field");
    FillOnlyAction->setToolTip(fillTip);
    FillOnlyButton->setToolTip(fillTip);
    // The button has no handler of its own: whatever is connected to the action's triggered signal
    // answers both the menu entry and the button.
    connect(FillOnlyButton, &QPushButton::clicked, FillOnlyAction, &QAction::trigger);
    LoginPageEdit->setPlaceholderText(QStringLiteral("the login page, when the engine wants you logged in"));
    LoginDataEdit->setPlaceholderText(QStringLiteral("user=$USER$&password=$PASS$"));
    CaptureLoginButton->setToolTip(QStringLiteral("Open the login page below, then read its form without "
                                                  "sending it: its user and password fields become "
                                                  "$USER$ and $PASS$"));

    // The grid has four columns: label, field and two button columns. Engine Name, Home URL and
    // Login data span columns 1 to 3, while the Submit URL and Login page fields leave columns 2
    // and 3 to their buttons.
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
    grid->addWidget(new QLabel(QStringLiteral("Login page:"), site), 3, 0);
    grid->addWidget(LoginPageEdit, 3, 1);
    grid->addWidget(CaptureLoginButton, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Login data:"), site), 4, 0);
    grid->addWidget(LoginDataEdit, 4, 1, 1, 3);
    // Only the field column grows when the sheet widens; the labels and buttons keep their width.
    grid->setColumnStretch(1, 1);

    auto* form = new QGroupBox(QStringLiteral("Submit Form"), this);
    auto* formLayout = new QVBoxLayout(form);
    auto* noteRow = new QHBoxLayout;
    auto* note = new QLabel(
        QStringLiteral("Fill out the Submit URL form with the program values.  See help for more information."),
        form);
    note->setWordWrap(true);
    // A form that checks its fields (an address field refuses "$URL$") cannot be sent with placeholders.
    auto* readNote = new QLabel(QStringLiteral("Or read it as it is, without sending it: Fill Attributes Only "
                                               "proposes a value for each field."),
                                form);
    readNote->setWordWrap(true);
    auto* notes = new QVBoxLayout;
    notes->setSpacing(2);
    notes->addWidget(note);
    notes->addWidget(readNote);
    noteRow->addLayout(notes, 1);
    noteRow->addWidget(FillOnlyButton);
    formLayout->addLayout(noteRow);
    // Stretch 1 gives the browser all the height the notes row does not take.
    formLayout->addWidget(Browser, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(site);
    // The Submit Form group takes the height the Site group leaves, so the browser grows with the
    // sheet.
    layout->addWidget(form, 1);
}

void SourceSheet::display(const EngineEditor& e) {
    setLineText(NameEdit, e.engineName);
    setLineText(HomeEdit, e.homeUrl);
    setLineText(SubmitEdit, e.submitUrl);
    // The login section's first line is the login page and its second line is the login data.
    const Lines login = sectionLines(e.sessionLines, kLoginMarker);
    setLineText(LoginPageEdit, blockLine(login, 0));
    setLineText(LoginDataEdit, blockLine(login, 1));
}

void SourceSheet::read(EngineEditor& e) const {
    e.engineName = lineText(NameEdit);
    e.homeUrl = lineText(HomeEdit);
    e.submitUrl = lineText(SubmitEdit);
    // A section the sheet shows as it is stays untouched; lines after its two (written by hand) stay.
    Lines login = sectionLines(e.sessionLines, kLoginMarker);
    const std::string page = lineText(LoginPageEdit);
    const std::string data = lineText(LoginDataEdit);
    // Returning here leaves sessionLines exactly as loaded when neither login field was changed.
    if (blockLine(login, 0) == page && blockLine(login, 1) == data) return;
    // Grows the section to at least two lines so that indexes 0 and 1 exist. A longer section
    // keeps its extra lines: four lines stay four, with only the first two replaced.
    login.resize(std::max<size_t>(login.size(), 2));
    login[0] = page;
    login[1] = data;
    // When both fields are empty, the whole section is cleared, its extra lines included, so
    // setSessionSection receives an empty list.
    if (page.empty() && data.empty()) login.clear(); // the person took the login away
    setSessionSection(e.sessionLines, kLoginMarker, login);
}

} // namespace lodestar
