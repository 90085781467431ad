#pragma once
#include <QWidget>

namespace lodestar {

class WebBrowser;

// A place for an embedded browser that creates it only when first shown (each browser starts a
// Chromium instance, too costly for views the user may never open) and, given an address, loads
// it again every time it is shown.
class LazyBrowser : public QWidget {
    Q_OBJECT
public:
    explicit LazyBrowser(QWidget* parent = nullptr);

    void setAddress(const QString& address) { address_ = address; }
    // The browser, created on first use.
    WebBrowser* browser();
    bool hasBrowser() const { return browser_ != nullptr; }

signals:
    // The browser has just been created; its signals can be connected now.
    void created(WebBrowser* browser);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString address_;
    WebBrowser* browser_ = nullptr;
};

} // namespace lodestar
