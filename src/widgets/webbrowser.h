#pragma once
#include "formsubmission.h"

#include <QWebEngineView>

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

signals:
    void beforeNavigate(const QString& url, const QByteArray& postBody, bool hasBody);
    void downloadComplete();

private:
    friend class NavigationWatchPage;
    void announce(const QList<BrowserNavigation>& navigations);

    FormSubmissionMatcher matcher_;
};

} // namespace lodestar
