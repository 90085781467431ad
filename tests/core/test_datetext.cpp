/*
 * Checks date text under the C locale, where the pattern is M/d/yyyy and formatting drops leading
 * zeros, and checks the fixed clock behind today() together with day arithmetic.
 */
#include "core/datetext.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lodestar;

namespace {

// Runs the body under a given LC_TIME and restores the environment afterwards.
class LocaleScope {
public:
    // LC_ALL overrides LC_TIME and every other category, so setting it fixes the date format
    // whatever the environment held; the old value is kept for the destructor.
    explicit LocaleScope(const char* locale) {
        if (const char* old = std::getenv("LC_ALL")) saved_ = old;
        ::setenv("LC_ALL", locale, 1);
    }
    ~LocaleScope() {
        if (saved_.empty())
            ::unsetenv("LC_ALL");
        else
            ::setenv("LC_ALL", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

} // namespace

TEST(DateText, CLocaleIsMonthDayFourDigitYear) {
    LocaleScope c("C");
    EXPECT_EQ(datePattern(), "M/d/yyyy");
    EXPECT_EQ(formatDate({2002, 12, 11}), "12/11/2002");
    EXPECT_EQ(formatDate({2026, 1, 5}), "1/5/2026");
    struct Case {
        const char* text;
        std::optional<Date> date;
    };
    // Parsing accepts leading zeros and widens two-digit years, 26 to 2026 and 99 to 1999, but
    // rejects an impossible day or month, trailing text, other separators and empty input.
    const Case cases[] = {
        {"12/11/2002", Date{2002, 12, 11}},
        {"01/05/2026", Date{2026, 1, 5}},
        {"1/5/26", Date{2026, 1, 5}}, // two-digit years are widened
        {"1/5/99", Date{1999, 1, 5}},
        {"2/29/2024", Date{2024, 2, 29}},
        {"2/29/2023", std::nullopt},
        {"13/1/2020", std::nullopt},
        {"1/5/2026x", std::nullopt},
        {"1-5-2026", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDate(c.text), c.date) << c.text;
}

TEST(DateText, ClockCanBeFixedAndDaysCounted) {
    setToday(Date{2026, 3, 1});
    EXPECT_EQ(today(), (Date{2026, 3, 1}));
    EXPECT_EQ(addDays(today(), -30), (Date{2026, 1, 30}));
    EXPECT_EQ(daysBetween({2026, 1, 30}, today()), 30);
    // Going from 2026-03-01 back to 2025-03-01 passes no February 29, so the gap is 365 days,
    // negative because the second date is earlier.
    EXPECT_EQ(daysBetween(today(), {2025, 3, 1}), -365);
    // nullopt returns today() to the real clock.
    setToday(std::nullopt);
    EXPECT_GT(today().year, 2000);
}
