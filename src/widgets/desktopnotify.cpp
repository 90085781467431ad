#include "desktopnotify.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace lodestar {

void notifyDesktop(const QString& title, const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage notify =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Application name, id to replace, icon, summary, body, actions, hints, time-out (-1: the server's).
    notify << QStringLiteral("Lodestar") << 0u << QString() << title << text << QStringList() << QVariantMap()
           << -1;
    // Sent without waiting: a missing service must not hold up the window.
    bus.send(notify);
}

} // namespace lodestar
