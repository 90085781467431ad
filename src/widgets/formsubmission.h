#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace lodestar {

// One navigation as the embedded browser announces it: the target and, for a form sent with POST,
// the request body exactly as it goes on the wire.
struct BrowserNavigation {
    QString url;
    QByteArray body;
    bool hasBody = false;
};

// Pairs the form submissions that the page script reports with the navigations they cause. The
// report and the navigation request travel from the renderer by different routes, so either may come
// first: a form navigation without its report waits for it until the next navigation or the end of
// the load, and is then announced without a body. Every call returns what can be announced now, in
// navigation order.
class FormSubmissionMatcher {
public:
    QList<BrowserNavigation> navigationRequested(const QUrl& url, bool formSubmission);
    QList<BrowserNavigation> formReported(const QUrl& action, bool post, const QByteArray& body);
    QList<BrowserNavigation> loadFinished();

private:
    struct Report {
        QUrl action;
        bool post = false;
        QByteArray body;
    };
    static BrowserNavigation announce(const QUrl& url, const Report* report);
    QList<BrowserNavigation> releaseWaiting();

    QList<Report> reports_;       // oldest first
    std::optional<QUrl> waiting_; // the form navigation still without its report
};

} // namespace lodestar
