#pragma once
#include <QWidget>

namespace lodestar {

// The window that greets the user while the program starts; it closes and discards itself.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 2000;
    explicit SplashWindow(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace lodestar
