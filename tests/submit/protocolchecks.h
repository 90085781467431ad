#pragma once
// What the receiving end of each protocol the shipped engines speak makes of a request, read by a reader
// other than ours: an XML-RPC call by Python's xmlrpc.client, JSON by nlohmann-json, a form by its pairs.
#include "core/lines.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace lodestar::test {

// The method name and then the parameters of an XML-RPC call (strings as they are, other values as
// Python writes them), or none when xmlrpc.client.loads refuses the body.
std::optional<Lines> xmlRpcCall(std::string_view body);

// The JSON document of a body, or none when it is not JSON.
std::optional<nlohmann::json> jsonDocument(std::string_view body);

// The decoded value of `name` in a form-encoded body, or none when no pair has that name.
std::optional<std::string> formValue(std::string_view body, std::string_view name);

} // namespace lodestar::test
