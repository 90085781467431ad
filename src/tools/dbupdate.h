#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lodestar {

class LazyBrowser;

// The Database Update window: the update account, the versions in use, the list of databases to
// download and the maker's news page.
class DatabaseUpdateWindow : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseUpdateWindow(const QString& newsPage, QWidget* parent = nullptr);

    QLineEdit* UserEdit;
    QLineEdit* PassEdit;
    QPushButton* ConnectButton;
    QLabel* ProgramVersionLabel;
    QLabel* SiteDbVersionLabel;
    QListWidget* UpdateList;     // databases on the server, a tick each
    QPushButton* DownloadButton; // enabled once a list has been fetched
    LazyBrowser* NewsBrowser;
    QPushButton* CloseButton;

    // The version of the engine database in use; a database without one shows "Unknown".
    void setSiteDbVersion(const QString& version);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* updateBox();
    QWidget* versionBox();
    QWidget* chooseBox();
    QWidget* newsBox();
};

} // namespace lodestar
