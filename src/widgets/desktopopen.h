#pragma once
// Opening an address with the desktop's default handler (a web browser, a file viewer).
class QUrl;

namespace lodestar {

// Opens `url` with the desktop's default handler. When that fails (no default browser, nothing
// registered for the address), a warning shows the address so the user can copy it; false then.
bool openWithDesktop(const QUrl& url);

} // namespace lodestar
