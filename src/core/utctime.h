#pragma once
// Moments to the second in UTC, written as W3C datetimes: a sitemap's lastmod, an Atom feed's updated,
// and when an engine last passed.
#include "datetext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lodestar {

// Milliseconds since 1970-01-01T00:00:00Z: a pass and a later import of the pages are told apart even
// within one second.
using UtcTime = std::int64_t;
inline constexpr UtcTime kUtcSecond = 1000;

// A W3C datetime as a sitemap writes it: "2026-12-01", "2026-12-01T10:00Z", "2026-12-01T10:00:00+02:00" or
// with fractions of a second ("...:00.25Z", read to the millisecond). `day` is the date as written; `utc`
// is the moment, known only when a time with its zone is given.
struct W3cTime {
    Date day;
    std::optional<UtcTime> utc;
};
// None for text that names no day (a year or month alone, or no date at all).
std::optional<W3cTime> parseW3cTime(std::string_view text);

// "2026-12-13T18:55:48.250Z", or without fractions for a whole second: "2026-12-13T18:55:48Z".
std::string formatUtcTime(UtcTime time);
// The moment of a calendar day and time of day in UTC.
UtcTime utcTime(const Date& day, int hour, int minute, int second);

UtcTime nowUtc();
// The calendar day of `time` on this machine's clock, as today() reads it.
Date localDay(UtcTime time);

} // namespace lodestar
