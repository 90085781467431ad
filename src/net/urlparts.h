#pragma once
// The parts of a web address that say which server answers it, read by libcurl's own URL parser so
// that they agree with where the HTTP client really connects.
#include <optional>
#include <string>

namespace lodestar {

struct UrlParts {
    std::string scheme; // "http" or "https", lower case
    std::string host;   // lower case
    std::string port;   // as written, empty when the address names none
    std::string path;   // "/" at least
};

// The parts of an http or https address; none for anything else or what cannot be read.
std::optional<UrlParts> splitUrl(const std::string& url);

// `reference` (a form's action, a link) read against the page at `base`, as a browser reads it: an
// absolute address as it is, "/x" on base's server, "x" beside base's path, "" base itself (less its
// fragment). None when the result is no http or https address.
std::optional<std::string> resolveUrl(const std::string& base, const std::string& reference);

// "https://host" or "https://host:8080": scheme, host and a port that was written.
std::string originOf(const UrlParts& parts);

} // namespace lodestar
