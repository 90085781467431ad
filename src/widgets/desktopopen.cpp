#include "desktopopen.h"

#include "core/messages.h"
#include "qtext.h"

#include <QDesktopServices>
#include <QUrl>

namespace lodestar {

bool openWithDesktop(const QUrl& url) {
    if (QDesktopServices::openUrl(url)) return true;
    const QString address = url.isLocalFile() ? url.toLocalFile() : url.toString();
    showMessage(MessageKind::Warning, "Could not open " + fromQ(address) +
                                          " : no program of the desktop took it. Copy the address into your "
                                          "web browser.");
    return false;
}

} // namespace lodestar
