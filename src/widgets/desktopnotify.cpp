#include "desktopnotify.h"

#include "core/programversion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace lodestar {

void notifyDesktop(const QString& title, const QString& text) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Application name, id to replace, icon, summary, body, actions, hints, time-out (-1: the server's).
    // The installed icon and desktop entry share the application id.
    const QString id = QString::fromLatin1(kApplicationId);
    notify << QStringLiteral("Lodestar") << 0u << id << title << text << QStringList()
           << QVariantMap{{QStringLiteral("desktop-entry"), id}} << -1;
    // Sent without waiting: a missing service must not hold up the window.
    bus.send(notify);
}

} // namespace lodestar
