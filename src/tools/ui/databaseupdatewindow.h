#pragma once
#include "data/enginedb.h"
#include "data/settings.h"
#include "net/httpclient.h"
#include "tools/dbupdatecore.h"

#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lodestar {

class LazyBrowser;
class DownloadProgressWindow;

// The Database Update window: the update account, the versions in use, the list of databases to
// download and the maker's news page.
class DatabaseUpdateWindow : public QWidget {
    Q_OBJECT
public:
    // The proxy of the Options at the moment of each request.
    using ConnectionSource = std::function<ConnectionSettings()>;

    DatabaseUpdateWindow(const QString& newsPage, std::string updateListUrl, std::filesystem::path home,
                         ConnectionSource connection, QWidget* parent = nullptr);
    // Aborts a request still going and waits for its thread.
    ~DatabaseUpdateWindow() override;

    QLineEdit* UserEdit;
    QLineEdit* PassEdit;
    QPushButton* ConnectButton;
    QLabel* ProgramVersionLabel;
    QLabel* SiteDbVersionLabel;
    QListWidget* UpdateList;     // databases on the server, a tick each
    QPushButton* DownloadButton; // enabled once a list has been fetched
    LazyBrowser* NewsBrowser;
    QPushButton* CloseButton;

    // The "Progress" window of the downloads, created after this one; its Cancel aborts the download.
    void setProgressWindow(DownloadProgressWindow& progress);

    // The version of the engine database in use; a database without one shows "Unknown".
    void setSiteDbVersion(const QString& version);

    void ConnectButtonClick();
    void DownloadButtonClick();
    // How often "Connection timed out." comes while the list is pending; a minute but in tests.
    void setListTimerInterval(std::chrono::milliseconds interval) { listTimerInterval_ = interval; }
    // True while Connect or Download Now is at work.
    bool busy() const { return busy_; }

signals:
    // A downloaded database was installed as DB.ini: the main window takes it and reloads its lists.
    void databaseInstalled(const lodestar::EngineDatabase& db);
    // Connect or Download Now has finished.
    void workDone();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* updateBox();
    QWidget* versionBox();
    QWidget* chooseBox();
    QWidget* newsBox();
    // Runs blocking network work on a thread of its own; the window's messages keep being handled.
    void runInBackground(std::function<void()> work);
    // Calls `call` on the window's thread, dropped when the window is gone.
    void onWindowThread(std::function<void()> call);
    void listFetched(const Lines& list, const std::string& error);

    std::string updateListUrl_;
    std::filesystem::path home_;
    DownloadProgressWindow* progress_ = nullptr;
    ConnectionSource connection_;
    Lines updateList_;
    HttpClient listClient_;     // the Connect request's client
    HttpClient downloadClient_; // the window's client for downloads, aborted by Cancel
    std::thread worker_;
    std::future<void> workEnded_; // ready once the worker's work has returned
    bool busy_ = false;
    std::chrono::milliseconds listTimerInterval_ = kListTimerInterval;
};

} // namespace lodestar
