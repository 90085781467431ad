#include "formsubmission.h"

#include <utility>

namespace lodestar {

namespace {

// A GET form replaces the action's query with its fields, so a navigation belongs to a report when
// both aim at the same address apart from query and fragment.
bool sameTarget(const QUrl& a, const QUrl& b) {
    constexpr auto strip = QUrl::RemoveQuery | QUrl::RemoveFragment;
    return a.adjusted(strip) == b.adjusted(strip);
}

// Reports of submissions that never navigated (a script took over) must not pile up.
constexpr qsizetype kMaxReports = 8;

} // namespace

BrowserNavigation FormSubmissionMatcher::announce(const QUrl& url, const Report* report) {
    BrowserNavigation navigation{url.toString(QUrl::FullyEncoded), {}, false};
    if (report && report->post) {
        navigation.body = report->body;
        navigation.hasBody = true;
    }
    return navigation;
}

QList<BrowserNavigation> FormSubmissionMatcher::releaseWaiting() {
    if (!waiting_) return {};
    const QUrl url = *std::exchange(waiting_, std::nullopt);
    return {announce(url, nullptr)};
}

QList<BrowserNavigation> FormSubmissionMatcher::navigationRequested(const QUrl& url, bool formSubmission) {
    auto out = releaseWaiting();
    if (!formSubmission) {
        out << announce(url, nullptr);
        return out;
    }
    // The newest report for this target is the submission that went through; older ones were cancelled.
    for (qsizetype i = reports_.size() - 1; i >= 0; --i) {
        if (!sameTarget(reports_[i].action, url)) continue;
        out << announce(url, &reports_[i]);
        reports_.removeIf([&](const Report& r) { return sameTarget(r.action, url); });
        return out;
    }
    waiting_ = url;
    return out;
}

QList<BrowserNavigation> FormSubmissionMatcher::formReported(const QUrl& action, bool post,
                                                             const QByteArray& body) {
    const Report report{action, post, body};
    if (waiting_ && sameTarget(*waiting_, action)) {
        const QUrl url = *std::exchange(waiting_, std::nullopt);
        return {announce(url, &report)};
    }
    reports_ << report;
    if (reports_.size() > kMaxReports) reports_.removeFirst();
    return {};
}

QList<BrowserNavigation> FormSubmissionMatcher::loadFinished() {
    return releaseWaiting();
}

} // namespace lodestar
