/*
 * Builds the Database Update window. The constructor creates the child widgets, wires the three
 * buttons, and lays out the account, version and database-choice boxes on the left and the news
 * page on the right, with Close below. The owner then calls setProgressWindow, without which
 * Download Now does nothing, and setSiteDbVersion to fill the version label. The network work
 * behind the buttons is in ConnectButtonClick and DownloadButtonClick.
 */
#include "databaseupdatewindow.h"

#include "core/programversion.h"
#include "downloadprogresswindow.h"
#include "widgets/lazybrowser.h"
#include "widgets/pagewidgets.h"
#include "widgets/windowplace.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lodestar {

// Members are initialised in their declaration order. The child widgets come first and are
// parented to this window, which owns and deletes them.
DatabaseUpdateWindow::DatabaseUpdateWindow(const QString& newsPage, std::string updateListUrl,
                                           std::filesystem::path home, ConnectionSource connection,
                                           QWidget* parent)
    : QWidget(parent)
    , UserEdit(named(new QLineEdit(this), "UserEdit"))
    , PassEdit(named(new QLineEdit(this), "PassEdit"))
    , ConnectButton(named(new QPushButton(QStringLiteral("Connect"), this), "ConnectButton"))
    , ProgramVersionLabel(named(new QLabel(QLatin1String(kProgramVersion), this), "ProgramVersionLabel"))
    , SiteDbVersionLabel(named(new QLabel(QStringLiteral("Unknown"), this), "SiteDbVersionLabel"))
    , UpdateList(named(new QListWidget(this), "UpdateList"))
    , DownloadButton(named(new QPushButton(QStringLiteral("Download Now"), this), "DownloadButton"))
    , NewsBrowser(named(new LazyBrowser(this), "NewsBrowser"))
    , CloseButton(named(new QPushButton(QStringLiteral("Close"), this), "CloseButton"))
    , updateListUrl_(std::move(updateListUrl))
    , home_(std::move(home))
    , connection_(std::move(connection)) {
    setWindowTitle(QStringLiteral("Database Update"));
    // Download Now stays disabled until listFetched has shown a fetched list.
    DownloadButton->setEnabled(false);
    NewsBrowser->setAddress(newsPage);
    NewsBrowser->setMinimumSize(320, 300);
    // Close goes through QWidget::close, the same path as the title bar's close box.
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ConnectButton, &QPushButton::clicked, this, &DatabaseUpdateWindow::ConnectButtonClick);
    connect(DownloadButton, &QPushButton::clicked, this, &DatabaseUpdateWindow::DownloadButtonClick);

    auto* left = new QVBoxLayout;
    left->addWidget(updateBox());
    left->addWidget(versionBox());
    // A stretch of 1 gives the database list any extra height, and the news box below gets any
    // extra width.
    left->addWidget(chooseBox(), 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(newsBox(), 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(CloseButton);
    // Giving the layout this window as parent installs it as the window's layout.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(closeRow);
    makeFixedDialog(this, true);
}

// The box functions place widgets created in the initialiser list; adding them to a box's layout
// reparents them to that box.
QWidget* DatabaseUpdateWindow::updateBox() {
    auto* box = new QGroupBox(QStringLiteral("Update"), this);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("User Name:"), UserEdit);
    form->addRow(QStringLiteral("Password:"), PassEdit);
    // An empty label puts Connect in the field column, under the two edits.
    form->addRow(QString(), ConnectButton);
    return box;
}

QWidget* DatabaseUpdateWindow::versionBox() {
    auto* box = new QGroupBox(QStringLiteral("Version Information"), this);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Program Version:"), ProgramVersionLabel);
    form->addRow(QStringLiteral("Your Site DB Version:"), SiteDbVersionLabel);
    return box;
}

QWidget* DatabaseUpdateWindow::chooseBox() {
    auto* box = new QGroupBox(QStringLiteral("Choose Database to update"), this);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(QStringLiteral("Download Updates and expansion packs."), box));
    layout->addWidget(UpdateList, 1);
    layout->addWidget(new QLabel(QStringLiteral("Check to download."), box));
    layout->addWidget(DownloadButton, 0, Qt::AlignRight);
    return box;
}

QWidget* DatabaseUpdateWindow::newsBox() {
    auto* box = new QGroupBox(QStringLiteral("Updates Page"), this);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(NewsBrowser);
    return box;
}

// The pointer is stored, not owned. Cancel aborts only downloadClient_, so a pending Connect goes
// on. With this as context, Qt drops the connection when either object is destroyed.
void DatabaseUpdateWindow::setProgressWindow(DownloadProgressWindow& progress) {
    progress_ = &progress;
    connect(progress_, &DownloadProgressWindow::cancelRequested, this, [this] { downloadClient_.abort(); });
}

void DatabaseUpdateWindow::setSiteDbVersion(const QString& version) {
    // An empty version falls back to "Unknown", the same text the constructor shows.
    SiteDbVersionLabel->setText(version.isEmpty() ? QStringLiteral("Unknown") : version);
}

// The window is centred on every show, after the base handling.
void DatabaseUpdateWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
}

} // namespace lodestar
