// Every window of the program fits a 1280x720 laptop screen: nothing the user needs is off-screen.
#include "app/appwindows.h"
#include "guitestsupport.h"
#include "mainwin/mainwindow.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace lodestar;

namespace {

// The test's screen (laptopscreen-*.json): 1280x720 less the room of a title bar and a panel.
constexpr int kScreenWidth = 1280;
constexpr int kUsableHeight = 656;

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void everyWindowFitsALaptopScreen();
};

void TestScreenFit::everyWindowFitsALaptopScreen() {
    test::TestHome home;
    home.writeDatabase(test::sampleDatabase());
    test::ScriptedMessages messages;
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(kScreenWidth, kUsableHeight));
    AppWindows windows(home.path());
    windows.mainWindow().show();
    int checked = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isWindow() || qobject_cast<QMenu*>(window) || window->windowTitle().isEmpty()) continue;
        const bool wasVisible = window->isVisible();
        window->show();
        QCoreApplication::processEvents();
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        qInfo("%s at scale %g: %dx%d, at least %dx%d", qPrintable(window->windowTitle()), window->devicePixelRatioF(), window->width(), window->height(),
              least.width(), least.height());
        QVERIFY2(window->width() <= kScreenWidth && window->height() <= kUsableHeight,
                 qPrintable(window->windowTitle() + " opens larger than the screen"));
        QVERIFY2(least.width() <= kScreenWidth && least.height() <= kUsableHeight,
                 qPrintable(window->windowTitle() + " cannot be made as small as the screen"));
        if (!wasVisible) window->hide();
        ++checked;
    }
    QVERIFY(checked > 10); // the program's windows were all there to check
}

QTEST_MAIN(TestScreenFit)
#include "test_screenfit.moc"
