// The Database Update window's Connect and Download Now: the network work runs on a thread of its
// own and reports back to the window's thread.
#include "databaseupdatewindow.h"

#include "core/messages.h"
#include "downloadprogresswindow.h"
#include "tools/dbupdatecore.h"
#include "widgets/qtext.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>

namespace lodestar {

// With no worker ever started there is nothing to stop. Otherwise the loop aborts both clients
// every 20 ms until workEnded_ is ready, that is, until the work function has returned, and only
// then joins.
DatabaseUpdateWindow::~DatabaseUpdateWindow() {
    if (!worker_.joinable()) return;
    // An abort that falls between two downloads is lost, and the next one would start afresh; so
    // abort again until the work has given up.
    do {
        listClient_.abort();
        downloadClient_.abort();
    } while (workEnded_.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
    worker_.join();
}

// With this as context and a queued connection, the call runs later in the event loop of the
// window's thread, and Qt discards it if the window has been destroyed by then.
void DatabaseUpdateWindow::onWindowThread(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

// Callers check busy_ first, so the join waits only for the short tail of a thread whose work has
// already returned. workEnded_ is replaced before the new thread starts, so the destructor always
// waits on the current work.
void DatabaseUpdateWindow::runInBackground(std::function<void()> work) {
    if (worker_.joinable()) worker_.join(); // the last work has ended: it cleared busy_ on its way out
    // busy_ is set here on the window's thread and cleared by the queued call below, so only the
    // window's thread ever touches it.
    busy_ = true;
    std::promise<void> ended;
    workEnded_ = ended.get_future();
    worker_ = std::thread([this, work = std::move(work), ended = std::move(ended)]() mutable {
        work();
        // The promise is fulfilled before the queued call is posted, so the destructor sees the
        // work as ended even when that call is dropped.
        ended.set_value();
        onWindowThread([this] {
            busy_ = false;
            emit workDone();
        });
    });
}

// Ignored while busy. The old list is cleared both in memory and in the widget, and the
// credentials and connection settings are read here because the worker must not read widgets.
void DatabaseUpdateWindow::ConnectButtonClick() {
    if (busy_) return;
    updateList_.clear();
    UpdateList->clear();
    const UpdateAccess access{fromQ(UserEdit->text()), fromQ(PassEdit->text()), connection_()};
    runInBackground([this, access, interval = listTimerInterval_] {
        // fetchUpdateList is given this callback and the interval. Each time it calls the
        // callback, an error box is shown on the window's thread.
        const auto timedOut = [this] { onWindowThread([] { showMessage(MessageKind::Error, kListTimedOut); }); };
        lodestar::UpdateList fetched = fetchUpdateList(listClient_, access, updateListUrl_, timedOut, interval);
        // The fetched list is moved into the queued call, so listFetched runs on the window's
        // thread.
        onWindowThread([this, fetched = std::move(fetched)] { listFetched(fetched.lines, fetched.error); });
    });
}

// On error only the message is shown; the list stays as ConnectButtonClick left it, empty.
void DatabaseUpdateWindow::listFetched(const Lines& list, const std::string& error) {
    if (!error.empty()) {
        showMessage(MessageKind::Error, error);
        return;
    }
    updateList_ = list;
    // Each name becomes an unchecked, user-checkable item; passing UpdateList as parent gives the
    // widget ownership.
    for (const auto& name : updateListNames(list)) {
        auto* item = new QListWidgetItem(toQ(name), UpdateList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    DownloadButton->setEnabled(true);
}

void DatabaseUpdateWindow::DownloadButtonClick() {
    // Does nothing while busy or before setProgressWindow has been called, because every hook
    // below dereferences progress_.
    if (busy_ || !progress_) return;
    Lines ticked;
    // Collects the text of every ticked item; downloadUrls matches these names against the list
    // fetched by Connect.
    for (int i = 0; i < UpdateList->count(); ++i)
        if (UpdateList->item(i)->checkState() == Qt::Checked) ticked.push_back(fromQ(UpdateList->item(i)->text()));
    const Lines urls = downloadUrls(updateList_, ticked);
    const UpdateAccess access{fromQ(UserEdit->text()), fromQ(PassEdit->text()), connection_()};
    // The worker calls every hook, and each one only posts its effect, so the progress window,
    // signals and message boxes are touched only on the window's thread.
    UpdateHooks hooks;
    hooks.progress.setMaximum = [this](std::uint64_t bytes) {
        onWindowThread([this, bytes] { progress_->setMaximum(bytes); });
    };
    hooks.progress.setPosition = [this](std::uint64_t bytes) {
        onWindowThread([this, bytes] { progress_->setPosition(bytes); });
    };
    // Each new download first resets the bar to an empty 0 to 100 range, then shows the progress
    // window and brings it to the front.
    hooks.downloadStarts = [this](const std::string&) {
        onWindowThread([this] {
            progress_->reset();
            progress_->show();
            progress_->raise();
        });
    };
    hooks.downloadEnds = [this] { onWindowThread([this] { progress_->hide(); }); };
    hooks.installed = [this](EngineDatabase db) {
        onWindowThread([this, db = std::move(db)] {
            emit databaseInstalled(db);
            showMessage(MessageKind::Information, kCheckNewSites);
        });
    };
    hooks.failed = [this](const std::string& message) {
        onWindowThread([message] { showMessage(MessageKind::Error, message); });
    };
    // access, urls and hooks are captured by value, so the worker holds its own copies while the
    // widgets go on changing.
    runInBackground(
        [this, access, urls, hooks] { downloadDatabases(downloadClient_, access, urls, home_, hooks); });
}

} // namespace lodestar
