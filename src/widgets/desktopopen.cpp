/*
 * Opens addresses through QDesktopServices and, when that fails, warns with the address so it can
 * be copied. openHelp builds a file URL to Help.html in the home folder, with a fragment when a
 * section is given.
 */
#include "desktopopen.h"

#include "core/messages.h"
#include "qtext.h"

#include <QDesktopServices>
#include <QUrl>

namespace lodestar {

bool openWithDesktop(const QUrl& url) {
    if (QDesktopServices::openUrl(url)) return true;
    // A section of a page is only reached through the whole address.
    const QString address = url.isLocalFile() && !url.hasFragment() ? url.toLocalFile() : url.toString();
    showMessage(MessageKind::Warning, "Could not open " + fromQ(address) +
                                          " : no program of the desktop took it. Copy the address into your "
                                          "web browser.");
    return false;
}

bool openHelp(const std::filesystem::path& home, const std::string& section) {
    QUrl page = QUrl::fromLocalFile(toQ((home / "Help.html").string()));
    if (!section.empty()) page.setFragment(toQ(section));
    return openWithDesktop(page);
}

} // namespace lodestar
