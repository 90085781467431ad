/*
 * Converts between W3C datetime text, calendar days and UtcTime milliseconds, with std::chrono's
 * civil calendar doing the day counts and checks. parseW3cTime reads the date strictly and the
 * time leniently: a bad date refuses the text, while a malformed or zone-less time keeps the day
 * and leaves the moment unknown. Only localDay consults the machine's time zone.
 */
#include "utctime.h"

#include "text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace lodestar {

namespace {

// Two or four digits at `at`, as a number; false when they are not all digits.
bool digitsAt(std::string_view text, size_t at, size_t count, int& value) {
    // The size test comes first so substr never runs past the text; the digit test on the first
    // byte refuses the '-' that parseInt would take.
    return at + count <= text.size() && parseInt(text.substr(at, count), value) && text[at] >= '0' &&
           text[at] <= '9';
}

// ok() refuses days the month lacks, such as 2026-02-29 or April 31, which the range checks let
// through.
bool validDay(const Date& d) {
    return std::chrono::year_month_day{std::chrono::year{d.year},
                                       std::chrono::month{static_cast<unsigned>(d.month)},
                                       std::chrono::day{static_cast<unsigned>(d.day)}}
        .ok();
}

// The seconds east of UTC of a zone designator ("Z", "+02:00", "-0530"); none for anything else.
std::optional<int> zoneOffset(std::string_view zone) {
    if (zone == "Z" || zone == "z") return 0;
    if (zone.size() < 5 || (zone[0] != '+' && zone[0] != '-')) return std::nullopt;
    int hours = 0, minutes = 0;
    // A colon at index 3 selects the extended form: "+02:00" reads minutes at 4 and must be 6
    // long, "-0530" reads them at 3 and must be 5 long. "-05:30" gives (5*60+30)*60 = 19800,
    // returned as -19800.
    const size_t minuteAt = zone[3] == ':' ? 4 : 3;
    if (zone.size() != minuteAt + 2 || !digitsAt(zone, 1, 2, hours) || !digitsAt(zone, minuteAt, 2, minutes) ||
        hours > 23 || minutes > 59)
        return std::nullopt;
    const int offset = (hours * 60 + minutes) * 60;
    return zone[0] == '-' ? -offset : offset;
}

} // namespace

UtcTime utcTime(const Date& day, int hour, int minute, int second) {
    const std::chrono::sys_days days{std::chrono::year_month_day{
        std::chrono::year{day.year}, std::chrono::month{static_cast<unsigned>(day.month)},
        std::chrono::day{static_cast<unsigned>(day.day)}}};
    // 1970-01-02 at 00:00:01 gives (1*86400 + 1) * 1000 = 86401000.
    return (days.time_since_epoch().count() * UtcTime{86400} + hour * 3600 + minute * 60 + second) * kUtcSecond;
}

std::optional<W3cTime> parseW3cTime(std::string_view text) {
    Date day;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !digitsAt(text, 0, 4, day.year) ||
        !digitsAt(text, 5, 2, day.month) || !digitsAt(text, 8, 2, day.day) || day.month < 1 || day.month > 12 ||
        day.day < 1 || day.day > 31 || !validDay(day))
        return std::nullopt;
    W3cTime time{day, std::nullopt};
    // Anything after the date other than a 'T' leaves the day alone.
    if (text.size() == 10 || (text[10] != 'T' && text[10] != 't')) return time;
    int hour = 0, minute = 0, second = 0, fraction = 0;
    // A malformed time still returns the day, with the moment unknown.
    if (!digitsAt(text, 11, 2, hour) || text.size() < 16 || text[13] != ':' || !digitsAt(text, 14, 2, minute) ||
        hour > 23 || minute > 59)
        return time;
    size_t at = 16;
    if (at < text.size() && text[at] == ':') {
        // A leap second is read as the last second of its minute.
        if (!digitsAt(text, at + 1, 2, second) || second > 60) return time;
        second = std::min(second, 59);
        at += 3;
        if (at < text.size() && text[at] == '.') {
            ++at;
            // Digits weigh 100, 10, 1, then 0, so ".25" adds 250 ms and digits past the third add
            // nothing.
            for (int scale = 100; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
                fraction += (text[at] - '0') * scale;
        }
    }
    // Without its zone a time is no moment: the day alone counts.
    if (const auto offset = zoneOffset(text.substr(at)))
        time.utc = utcTime(day, hour, minute, second) + fraction - UtcTime{*offset} * kUtcSecond;
    // "2026-12-01T10:00:00+02:00" gives 10:00 minus 7200000 ms, that is 08:00Z; any other text
    // after the seconds leaves utc empty.
    return time;
}

std::string formatUtcTime(UtcTime time) {
    const std::chrono::sys_time<std::chrono::milliseconds> moment{std::chrono::milliseconds{time}};
    // floor, unlike truncation, puts a moment before 1970 on its earlier day with a non-negative
    // time of day: -1 ms formats as "1969-12-31T23:59:59.999Z".
    const auto days = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day ymd{days};
    const std::chrono::hh_mm_ss clock{moment - days};
    char text[48];
    const int written =
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02lld", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                      static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                      static_cast<long long>(clock.seconds().count()));
    std::string out(text, static_cast<size_t>(std::max(written, 0)));
    // Over milliseconds the subseconds are whole milliseconds, always written as three digits: 250
    // gives ".250".
    if (const auto ms = clock.subseconds().count(); ms != 0) {
        std::snprintf(text, sizeof text, ".%03lld", static_cast<long long>(ms));
        out += text;
    }
    return out + "Z";
}

UtcTime nowUtc() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Date localDay(UtcTime time) {
    // Division truncates toward zero, so negative moments subtract 999 first to round down: -1 ms
    // becomes -1 s, the second before the epoch, not 0.
    const auto seconds = static_cast<std::time_t>(time >= 0 ? time / kUtcSecond : (time - 999) / kUtcSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace lodestar
