/*
 * Formats and parses dates by a pattern derived from the locale's strftime short-date format,
 * which each thread caches until the locale environment variables change. Day arithmetic goes
 * through std::chrono calendar days. today() reads the local clock unless setToday has pinned one
 * date for every thread.
 */
#include "datetext.h"

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace lodestar {

namespace {

std::optional<Date>& fixedToday() {
    // A single process-wide value, not per thread, so one setToday affects every caller.
    static std::optional<Date> fixed;
    return fixed;
}

// Turns the locale's strftime date format into our pattern letters (d, dd, M, MM, yyyy).
std::string patternFromLocale() {
    const char* usPattern = "M/d/yyyy";
    // The empty name takes LC_TIME from the environment; any failure falls back to the US pattern.
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) return usPattern;
    const std::string fmt = nl_langinfo_l(D_FMT, loc);
    freelocale(loc);
    // "%D" means "%m/%d/%y", so both map to the unpadded US pattern rather than "MM/dd/yyyy".
    if (fmt == "%m/%d/%y" || fmt == "%D") return usPattern;
    std::string pattern;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            pattern += fmt[i];
            continue;
        }
        // A lone '%' at the end of the format is malformed, so the US pattern is used.
        if (++i >= fmt.size()) return usPattern;
        switch (fmt[i]) {
        case 'd':
            pattern += "dd";
            break;
        case 'e':
            pattern += "d";
            break;
        case 'm':
            pattern += "MM";
            break;
        // A two-digit year is still written with four digits, so "%d.%m.%y" becomes "dd.MM.yyyy".
        case 'y':
        case 'Y':
            pattern += "yyyy";
            break;
        case 'F':
            pattern += "yyyy-MM-dd";
            break;
        default:
            return usPattern; // names of months or days have no place in a short date
        }
    }
    return pattern;
}

std::chrono::sys_days toSysDays(const Date& d) {
    return std::chrono::year_month_day{std::chrono::year{d.year},
                                       std::chrono::month{static_cast<unsigned>(d.month)},
                                       std::chrono::day{static_cast<unsigned>(d.day)}};
}

Date fromSysDays(std::chrono::sys_days days) {
    const std::chrono::year_month_day ymd{days};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

bool isValid(const Date& d) {
    // The range checks come first so that a negative day or month never turns into a huge unsigned
    // value. ok() then rejects dates such as 2/30 or 2/29/2001.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.year < 1) return false;
    return std::chrono::year_month_day{std::chrono::year{d.year},
                                       std::chrono::month{static_cast<unsigned>(d.month)},
                                       std::chrono::day{static_cast<unsigned>(d.day)}}
        .ok();
}

} // namespace

std::string datePattern() {
    // Opening the locale costs far more than a date; ask again only when the locale settings change.
    thread_local std::string key = "\x01", pattern;
    std::string now;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        // The '\0' after each value keeps LC_ALL="ab" with LC_TIME="" distinct from LC_ALL="a"
        // with LC_TIME="b".
        now.append(value ? value : "").push_back('\0');
    }
    if (now != key) {
        pattern = patternFromLocale();
        key = std::move(now);
    }
    return pattern;
}

std::string formatDate(const Date& date) {
    const std::string pattern = datePattern();
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        size_t run = 1;
        // Each run of equal letters is one field. With "M/d/yyyy", December 5, 2002 gives
        // "12/5/2002"; with "dd", the 5th gives "05".
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == 'd' || c == 'M') {
            const int v = c == 'd' ? date.day : date.month;
            if (run >= 2 && v < 10) out += '0';
            out += std::to_string(v);
        } else if (c == 'y') {
            std::string y = std::to_string(date.year);
            // The year is zero-padded to four digits whatever the run length; a year above 9999 is
            // written in full.
            out += std::string(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
        } else {
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

std::optional<Date> parseDate(std::string_view text) {
    const std::string pattern = datePattern();
    Date date;
    size_t pos = 0;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == 'd' || c == 'M' || c == 'y') {
            const size_t maxDigits = c == 'y' ? 4 : 2;
            size_t digits = 0;
            int value = 0;
            // Digits are read greedily up to the maximum, not the pattern's run length, so
            // "dd.MM.yyyy" also accepts "5.3.2002".
            while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
                value = value * 10 + (text[pos] - '0');
                ++pos;
                ++digits;
            }
            if (digits == 0) return std::nullopt;
            if (c == 'd')
                date.day = value;
            else if (c == 'M')
                date.month = value;
            else
                date.year = digits <= 2 ? (value < 50 ? 2000 + value : 1900 + value) : value;
        } else {
            for (size_t k = 0; k < run; ++k, ++pos)
                if (pos >= text.size() || text[pos] != c) return std::nullopt;
        }
        i += run;
    }
    // Trailing text is rejected, as is a date like April 31.
    if (pos != text.size() || !isValid(date)) return std::nullopt;
    return date;
}

int daysBetween(const Date& from, const Date& to) {
    return static_cast<int>((toSysDays(to) - toSysDays(from)).count());
}

Date addDays(const Date& date, int days) {
    return fromSysDays(toSysDays(date) + std::chrono::days{days});
}

Date today() {
    // A pinned date is returned as is, without a validity check.
    if (fixedToday()) return *fixedToday();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void setToday(std::optional<Date> fixed) {
    fixedToday() = fixed;
}

} // namespace lodestar
