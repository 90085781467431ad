#include "exchange.h"

#include "core/error.h"
#include "core/markers.h"
#include "net/httpclient.h"

namespace lodestar {

ExchangeResult httpExchange(const Lines& record, int timeoutSeconds) {
    if (record.size() < 6) throw Error("a request record needs at least six lines");
    HttpClient client;
    if (record.back() != "None") {
        client.proxy = record[record.size() - 2];
        client.proxyPort = record.back();
    }
    client.timeout = timeoutSeconds;
    try {
        if (findMarker(record, "$GET$") >= 0) {
            client.url = record[3] + "?" + record[4];
            client.get();
        } else if (findMarker(record, "$POST$") >= 0) {
            client.url = record[3];
            client.sendStream = record[4];
            client.post();
        } else {
            return {ExchangeResult::Kind::NotSent, 0, {}};
        }
    } catch (const HttpError& e) {
        return {ExchangeResult::Kind::Failed, e.statusCode(), e.reasonPhrase()};
    }
    return {ExchangeResult::Kind::Passed, client.statusCode(), client.reasonPhrase()};
}

} // namespace lodestar
