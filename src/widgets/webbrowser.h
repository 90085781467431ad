#pragma once
#include "formsubmission.h"

#include <QWebEngineView>

#include <functional>

namespace lodestar {

// The embedded web browser control: loads pages asynchronously and announces every navigation,
// with the request body of a form sent by POST, before it goes on. Navigations are never held back.
class WebBrowser : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);

    // Starts loading `address` and returns at once.
    void Navigate(const QString& address);
    // Stops the current download.
    void Stop();

    // The page shown, as it stands now: its markup with every field's current value, its address and
    // its character set, handed to `done` once the page has answered (nothing is sent anywhere); a page
    // that is going away never answers.
    struct Snapshot {
        QString html;
        QString url;
        QString charset;
    };
    void readPage(std::function<void(const Snapshot&)> done);

signals:
    void beforeNavigate(const QString& url, const QByteArray& postBody, bool hasBody);
    void downloadComplete();

private:
    friend class NavigationWatchPage;
    void announce(const QList<BrowserNavigation>& navigations);

    FormSubmissionMatcher matcher_;
};

} // namespace lodestar
