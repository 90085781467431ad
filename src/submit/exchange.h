#pragma once
#include "submissionrun.h"

namespace lodestar {

// Sends a request record with the HTTP client: GET to line 3 + "?" + line 4 when the record has
// "$GET$", POST of line 4's bytes to line 3 when it has "$POST$", nothing otherwise; through the
// proxy of the record's last two lines unless the last line is "None".
ExchangeResult httpExchange(const Lines& record, int timeoutSeconds);

} // namespace lodestar
