/*
 * Reads request bodies the way an outside receiver would, so tests can check them. An XML-RPC body
 * goes through a temporary directory to python3's xmlrpc.client, and its JSON answer is read back
 * with jsonDocument. JSON parses without exceptions, and form bodies are matched pair by pair on
 * decoded names.
 */
#include "protocolchecks.h"

#include "core/files.h"
#include "submit/formpairs.h"
#include "support/tempdir.h"

#include <cstdlib>

namespace lodestar::test {

std::optional<Lines> xmlRpcCall(std::string_view body) {
    const TempDir dir("xmlrpc");
    writeFileAtomic(dir / "body.xml", body);
    // Printed as JSON, so that a parameter holding a line break or a quote comes back whole.
    const std::string command =
        "python3 -c 'import json, sys, xmlrpc.client\n"
        "params, method = xmlrpc.client.loads(sys.stdin.buffer.read())\n"
        "print(json.dumps([method] + [p if isinstance(p, str) else repr(p) for p in params]))' < '" +
        (dir / "body.xml").string() + "' > '" + (dir / "call.json").string() + "' 2> /dev/null";
    // A missing python3 and a body that loads rejects both give a nonzero status, returned as
    // none.
    if (std::system(command.c_str()) != 0) return std::nullopt;
    const auto doc = jsonDocument(readFile(dir / "call.json"));
    if (!doc || !doc->is_array()) return std::nullopt;
    Lines call;
    for (const auto& item : *doc)
        call.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    return call;
}

std::optional<nlohmann::json> jsonDocument(std::string_view body) {
    // With exceptions off, bad input gives a discarded value instead of a throw.
    auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

std::optional<std::string> formValue(std::string_view body, std::string_view name) {
    // The first pair whose decoded name matches wins.
    for (const auto& pair : splitPairs(body))
        if (formDecode(pair.name) == name) return formDecode(pair.value);
    return std::nullopt;
}

} // namespace lodestar::test
