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

// "https://host" or "https://host:8080": scheme, host and a port that was written.
std::string originOf(const UrlParts& parts);

} // namespace lodestar
