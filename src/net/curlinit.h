#pragma once

namespace lodestar {

// libcurl's global set-up, made once before the first handle of any kind; safe from any thread.
void initCurlOnce();

} // namespace lodestar
