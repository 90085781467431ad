#include "exchange.h"

#include "core/error.h"
#include "core/markers.h"
#include "httpclient.h"

namespace lodestar {

ExchangeResult httpExchange(const Lines& record, int timeoutSeconds) {
    if (record.size() < 6) throw Error("a request record needs at least six lines");
    THttpCli client;
    if (record.back() != "None") {
        client.Proxy = record[record.size() - 2];
        client.ProxyPort = record.back();
    }
    client.Timeout = timeoutSeconds;
    try {
        if (findMarker(record, "$GET$") >= 0) {
            client.URL = record[3] + "?" + record[4];
            client.Get();
        } else if (findMarker(record, "$POST$") >= 0) {
            client.URL = record[3];
            client.SendStream = record[4];
            client.Post();
        } else {
            return {ExchangeResult::Kind::NotSent, {}};
        }
    } catch (const HttpError& e) {
        return {ExchangeResult::Kind::Failed, failureText(e.StatusCode(), e.ReasonPhrase())};
    }
    return {ExchangeResult::Kind::Passed, {}};
}

} // namespace lodestar
