/*
 * The About window: a bold header, the product picture, the program version, the home folder path,
 * a read-only credits list and two buttons, all built and laid out in the constructor. The update
 * button does no checking itself; it only emits checkForUpdatesRequested for whatever is connected
 * to it, while Close closes the widget. showEvent centres the window on the screen each time it is
 * shown.
 */
#include "aboutwindow.h"

#include "core/programversion.h"
#include "widgets/picture.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

namespace {

// Shown as written in the credits memo, decoded as UTF-8 when the memo is made.
const char* const kCredits =
    "Lodestar is built on free software, with thanks to its authors:\n"
    "\n"
    "Qt 6 (widgets and the Qt WebEngine browser) - The Qt Company and the Qt Project, LGPL 3.\n"
    "Chromium, inside Qt WebEngine - The Chromium Authors, BSD licence.\n"
    "libcurl - Daniel Stenberg and the curl contributors, curl licence.\n"
    "libxml2 - Daniel Veillard and the libxml2 contributors, MIT licence.\n"
    "OpenSSL (the Blowfish cipher of the engine database) - The OpenSSL Project, Apache 2.0 licence.\n"
    "\n"
    "Search engine names and addresses in the engine database belong to their owners.";

} // namespace

AboutWindow::AboutWindow(const std::filesystem::path& home, QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(QStringLiteral("About"));

    auto* header = new QLabel(QStringLiteral("By Norvane Software"), this);
    QFont bold = header->font();
    bold.setBold(true);
    // The header is 1.3 times the label's default size: a 9-point font becomes 11.7 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    header->setFont(bold);
    auto* picture = new QLabel(this);
    picture->setPixmap(productPicture(QSize(360, 150)));
    auto* version = new QLabel(QStringLiteral("Version ") + QLatin1String(kProgramVersion), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    // Where the projects are kept, to be found for a backup or a move; selectable to be copied.
    auto* homeLabel = new QLabel(QStringLiteral("Home: ") + toQ(home.string()), this);
    homeLabel->setObjectName(QStringLiteral("HomeLabel"));
    // Mouse selection only, so the path can be copied but not edited.
    homeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    homeLabel->setWordWrap(true);

    auto* credits = new QPlainTextEdit(QString::fromUtf8(kCredits), this);
    credits->setObjectName(QStringLiteral("CreditsMemo"));
    credits->setReadOnly(true);
    credits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed 110-pixel height with the scroll bar always on makes the list scroll inside the
    // window instead of stretching it.
    credits->setFixedHeight(110);

    auto* updates = new QPushButton(QStringLiteral("Check For Program Updates"), this);
    updates->setObjectName(QStringLiteral("UpdatesButton"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // The check itself happens wherever this signal is connected.
    connect(updates, &QPushButton::clicked, this, &AboutWindow::checkForUpdatesRequested);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(updates);
    // The stretch pushes the update button to the left edge and Close to the right.
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(picture);
    layout->addWidget(version);
    layout->addWidget(homeLabel);
    layout->addWidget(credits);
    layout->addLayout(buttons);
    makeFixedDialog(this, true);
}

void AboutWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // This runs after the base class has handled the event, on every showing, so the window is
    // centred again each time it opens.
    centreOnScreen(this);
}

} // namespace lodestar
