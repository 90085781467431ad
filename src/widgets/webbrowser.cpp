/*
 * Announces a QWebEngineView's navigations with form bodies. NavigationWatchPage injects a
 * form-report script into every frame when each document is created and picks its reports out of
 * the console by a random per-page prefix. Those reports and every non-redirect navigation request
 * go to the browser's FormSubmissionMatcher. announce turns each navigation the matcher returns
 * into one beforeNavigate signal. readPage runs a snapshot script and hands the resulting map to a
 * callback.
 */
#include "webbrowser.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace lodestar {

// Sees every navigation request and the page script's form reports on behalf of its browser.
class NavigationWatchPage : public QWebEnginePage {
public:
    explicit NavigationWatchPage(WebBrowser* browser)
        : QWebEnginePage(browser)
        , browser_(browser)
        // A fresh token per page, so a page cannot forge a report by logging the prefix itself.
        , prefix_(QStringLiteral("\x01lodestar-form %1 ")
                      .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))) {
        QFile source(QStringLiteral(":/lodestar/formreport.js"));
        // When the resource cannot be opened, readAll gives nothing and an empty script is still
        // inserted; navigations are then announced without bodies.
        if (!source.open(QIODevice::ReadOnly))
            qWarning("The form report script is missing; POST bodies will not be announced.");
        QWebEngineScript script;
        script.setName(QStringLiteral("lodestar-form-report"));
        // Each placeholder is replaced with this page's prefix, so only the injected script writes
        // lines that pass the check in javaScriptConsoleMessage.
        script.setSourceCode(QString::fromUtf8(source.readAll()).replace(QStringLiteral("@PREFIX@"), prefix_));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        // The main world, so that the page's own calls of form.submit() pass through the report.
        script.setWorldId(QWebEngineScript::MainWorld);
        // Sub-frames too, so forms inside frames report as well.
        script.setRunsOnSubFrames(true);
        scripts().insert(script);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        Q_UNUSED(isMainFrame);
        // A server redirect continues the navigation already announced.
        if (type != NavigationTypeRedirect)
            browser_->announce(browser_->matcher_.navigationRequested(url, type == NavigationTypeFormSubmitted));
        // Always true: navigations are only watched, never refused.
        return true;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (!message.startsWith(prefix_)) {
            QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
            return;
        }
        // Malformed JSON gives an empty object, which yields an empty action URL, post false and
        // an empty body.
        const auto report = QJsonDocument::fromJson(message.mid(prefix_.size()).toUtf8()).object();
        browser_->announce(browser_->matcher_.formReported(
            QUrl(report.value(QLatin1String("action")).toString()), report.value(QLatin1String("post")).toBool(),
            report.value(QLatin1String("body")).toString().toUtf8()));
    }

private:
    WebBrowser* browser_;
    QString prefix_;
};

WebBrowser::WebBrowser(QWidget* parent)
    : QWebEngineView(parent) {
    setPage(new NavigationWatchPage(this));
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        // Navigations still pending are announced before downloadComplete, so listeners see them
        // first.
        announce(matcher_.loadFinished());
        emit downloadComplete();
    });
}

void WebBrowser::Navigate(const QString& address) {
    load(QUrl::fromUserInput(address));
}

void WebBrowser::Stop() {
    stop();
}

void WebBrowser::readPage(std::function<void(const Snapshot&)> done) {
    QFile source(QStringLiteral(":/lodestar/pagesnapshot.js"));
    source.open(QIODevice::ReadOnly);
    // The application world keeps the snapshot script apart from the page's own scripts.
    page()->runJavaScript(QString::fromUtf8(source.readAll()), QWebEngineScript::ApplicationWorld,
                          [done = std::move(done)](const QVariant& result) {
                              // No answer at all when the page is going away: nobody waits then.
                              if (result.typeId() != QMetaType::QVariantMap) return;
                              const QVariantMap map = result.toMap();
                              done({map.value(QStringLiteral("html")).toString(),
                                    map.value(QStringLiteral("url")).toString(),
                                    map.value(QStringLiteral("charset")).toString()});
                          });
}

void WebBrowser::announce(const QList<BrowserNavigation>& navigations) {
    for (const auto& navigation : navigations)
        emit beforeNavigate(navigation.url, navigation.body, navigation.hasBody);
}

} // namespace lodestar
