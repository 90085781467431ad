#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace lodestar {

struct Date {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31
    auto operator<=>(const Date&) const = default;
};

// Dates are kept in files as text in the short date format of the locale (LC_TIME), always with
// a four-digit year; under the C and POSIX locales (and en_US) that is M/d/yyyy, e.g. 12/11/2002.
std::string datePattern();
std::string formatDate(const Date& date);
// Reads a date in the same format; a two-digit year is widened (00-49 → 20xx, 50-99 → 19xx).
std::optional<Date> parseDate(std::string_view text);

// Days from `from` to `to` (negative when `to` is earlier).
int daysBetween(const Date& from, const Date& to);
Date addDays(const Date& date, int days);

// "Today" for the whole program; tests set it so runs are repeatable.
Date today();
void setToday(std::optional<Date> fixed);

} // namespace lodestar
