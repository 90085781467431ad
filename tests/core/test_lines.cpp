#include "core/lines.h"
#include "core/markers.h"
#include "core/text.h"
#include "support/errortext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using namespace lodestar;

TEST(Lines, SplitsOnEveryKindOfBreak) {
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"a\n\r", {"a", ""}},                     // LF then a lone CR: two breaks
        {std::string("ab\0cd\r\nef", 9), {"ab"}}, // a NUL ends the text
        {"x\r\r\ny", {"x", "", "y"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << "text: " << c.text;
}

// Lines are looked for eight bytes at a time: a break is found wherever it falls in those eight, and
// bytes near a break's value (tab, vertical tab, form feed, 0x8A, 0x8D) or above 0x7F are none.
TEST(Lines, ABreakIsFoundAtEveryPlace) {
    const std::string filler = "ab\t\v\f\x8a\x8d\xff-cdefghijklmnopq";
    for (const std::string brk : {std::string("\n"), std::string("\r"), std::string("\r\n"), std::string(1, '\0')}) {
        for (size_t at = 0; at <= filler.size(); ++at) {
            const std::string before = filler.substr(0, at), after = filler.substr(at) + "x";
            const Lines expected = brk[0] == '\0' ? (before.empty() ? Lines{} : Lines{before}) : Lines{before, after};
            EXPECT_EQ(splitLines(before + brk + after), expected) << "break " << int(brk[0]) << " at " << at;
        }
    }
}

namespace {

using Placed = std::vector<std::pair<std::string, size_t>>; // each line with where it starts

// Lines of `text` from `from` read `size` bytes a time; `failAt` makes the read covering it fail.
std::optional<size_t> readInParts(std::string_view text, size_t from, size_t size, Placed& lines,
                                  size_t failAt = std::string_view::npos, size_t stopAfter = SIZE_MAX) {
    return forEachLineInParts(
        from, text.size(), size,
        [&](size_t at, size_t to, std::string_view& part) {
            if (at <= failAt && failAt < to) return false;
            part = text.substr(at, to - at);
            return true;
        },
        [&](std::string_view line, size_t offset) {
            lines.emplace_back(line, offset);
            return lines.size() < stopAfter;
        });
}

} // namespace

TEST(Lines, AReaderKeepsAtMostItsLimitOfLines) {
    // Lines however short, of every kind of break: the limit counts lines, not bytes.
    for (const std::string text : {"\n\n\n", "\r\n\r\n\r\n", "\r\r\r", "a\nb\nc", "a\nb\nc\n"}) {
        EXPECT_EQ(splitLines(text, 3).size(), 3u) << text;
        EXPECT_EQ(test::errorText([&] { splitLines(text, 2); }),
                  "The text has more than 2 lines, more than any file of the program holds.")
            << text;
    }
    // A text of empty lines beyond the limit is refused without being held as lines (at 32 bytes a
    // line, the 4 MB here would be 128 MB).
    const std::string empties(kLineLimit + 1, '\n');
    EXPECT_NE(test::errorText([&] { splitLines(empties); }), "(no error)");
}

TEST(Lines, ReadInPartsSplitsAsTheWholeTextDoes) {
    // Every break kind, a CR LF and a CR CR LF falling across any part boundary, empty lines, a text
    // without a last break, a NUL ending the text early, and lines longer than a part.
    const std::string texts[] = {
        "a\r\nb\r\n",
        "a\rb\nc",
        "a\n\nb",
        "a\r\n\r\n",
        "\n",
        "a\n\r",
        "x\r\r\ny",
        "\r\r\r",
        "longer line\r\nz",
        std::string("ab\0cd\r\nef", 9),
        std::string("ab\r\n\0\n", 6),
        "no break at all",
    };
    for (const auto& text : texts) {
        Placed whole;
        forEachLine(text, [&](std::string_view line) { whole.emplace_back(line, line.data() - text.data()); });
        const size_t nul = std::min(text.find('\0'), text.size());
        for (size_t size = 1; size <= text.size() + 1; ++size) {
            Placed parts;
            EXPECT_EQ(readInParts(text, 0, size, parts), nul) << text << " in parts of " << size;
            EXPECT_EQ(parts, whole) << text << " in parts of " << size;
            // From any line's start, the lines from there on.
            for (size_t i = 0; i < whole.size(); ++i) {
                Placed from;
                readInParts(text, whole[i].second, size, from);
                EXPECT_EQ(from, Placed(whole.begin() + static_cast<long>(i), whole.end()))
                    << text << " from line " << i << " in parts of " << size;
            }
        }
    }
}

TEST(Lines, ReadInPartsStopsWhenToldAndReportsAFailedRead) {
    const std::string text = "one\r\ntwo\r\nthree\r\nfour\r\n";
    Placed lines;
    readInParts(text, 0, 4, lines, std::string_view::npos, 2);
    EXPECT_EQ(lines, (Placed{{"one", 0}, {"two", 5}}));
    lines.clear();
    EXPECT_EQ(readInParts(text, 0, 8, lines, 17), std::nullopt); // the read reaching "four" fails
    EXPECT_EQ(lines, (Placed{{"one", 0}, {"two", 5}}));
}

TEST(Lines, JoinWritesCrLfAfterEveryLineAndRoundTrips) {
    EXPECT_EQ(joinLines({}), "");
    EXPECT_EQ(joinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    const Lines lines{"$END$", "x=y", "", "é"};
    EXPECT_EQ(splitLines(joinLines(lines)), lines);
}

TEST(Markers, SearchIgnoresCaseButSectionEndIsExact) {
    const Lines lines{"Alpha", "$END$", "$cat sites$", "Beta", "$end$", "Gamma", "$END$", "$CAT SITES$"};
    EXPECT_EQ(findMarker(lines, "$CAT SITES$"), 2);
    EXPECT_EQ(findMarker(lines, "$CAT SITES$", 3), 7);
    EXPECT_EQ(findMarker(lines, "$cat sites $"), -1); // nothing is trimmed
    EXPECT_EQ(findSectionEnd(lines, 2), 6);           // "$end$" does not close it
    EXPECT_EQ(findSectionEnd(lines, 7), -1);
    EXPECT_EQ(findSectionEnd(lines, -1), -1);
    // Several markers in one pass find what each search alone finds, markers without "$" too.
    const std::string_view markers[] = {"$CAT SITES$", "$end$", "$nothing$", "gamma", "$cat sites $"};
    int found[std::size(markers)];
    findMarkers(lines, markers, found);
    for (size_t m = 0; m < std::size(markers); ++m)
        EXPECT_EQ(found[m], findMarker(lines, markers[m])) << markers[m];
}

TEST(Markers, KeyLookupTakesFirstMatchingKeyIgnoringCase) {
    const Lines lines{"Name", "rname=Shop", "RName=a=b", "URL=", "=x", "Title=Boss"};
    EXPECT_EQ(keyValue(lines, "RNAME"), "Shop");
    EXPECT_EQ(keyValue(lines, "url"), "");
    EXPECT_EQ(keyValue(lines, "Title"), "Boss");
    EXPECT_EQ(keyValue(lines, "Missing"), "");
    EXPECT_EQ(keyValue(lines, ""), "x");
    EXPECT_EQ(keyValue({"RName=a=b"}, "rname"), "a=b");
}

TEST(Text, CaseFoldingTouchesAsciiLettersOnly) {
    EXPECT_TRUE(equalsIgnoreCase("$Cat Sites$", "$CAT SITES$"));
    EXPECT_FALSE(equalsIgnoreCase("é", "É"));
    EXPECT_EQ(toUpperAscii("bank é"), "BANK é");
    int v = 0;
    EXPECT_TRUE(parseInt("-12", v));
    EXPECT_EQ(v, -12);
    EXPECT_FALSE(parseInt("12a", v));
    EXPECT_FALSE(parseInt("", v));
    EXPECT_FALSE(parseInt("99999999999", v));
}

TEST(Text, TrimmingTakesOnlyTheCharactersNamedFromTheEnds) {
    struct Case {
        std::string_view text, both, end;
    };
    const Case cases[] = {
        {"", "", ""},          {" \t ", "", ""},           {"a", "a", "a"},
        {" a b\t", "a b", " a b"}, {"\ta\r", "a\r", "\ta\r"}, {"x  ", "x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimmed(c.text, " \t"), c.both) << c.text;
        EXPECT_EQ(trimmedEnd(c.text, " \t"), c.end) << c.text;
    }
}

TEST(Text, CountsAndCutsAreInWholeCharacters) {
    const std::string mixed = "a\u00e9\u4e2d\U0001F600z"; // 1, 2, 3 and 4 bytes, then 1
    struct Case {
        size_t count;
        std::string kept;
    };
    const Case cases[] = {
        {0, ""},    {1, "a"},   {2, "a\u00e9"}, {3, "a\u00e9\u4e2d"}, {4, "a\u00e9\u4e2d\U0001F600"},
        {5, mixed}, {99, mixed}};
    EXPECT_EQ(characterCount(mixed), 5u);
    EXPECT_EQ(characterCount(""), 0u);
    for (const auto& c : cases)
        EXPECT_EQ(firstCharacters(mixed, c.count), c.kept) << c.count;
}

TEST(Text, NamesSortIgnoringCaseWithAFixedOrderForTies) {
    struct Case {
        Lines names, shown;
    };
    const Case cases[] = {
        {{"beta", "Alpha", "gamma", "Delta"}, {"Alpha", "beta", "Delta", "gamma"}},
        {{"AltaVista2", "altavista", "Alta"}, {"Alta", "altavista", "AltaVista2"}},
        // Names equal but for case come out in the same order whatever order they came in.
        {{"alpha", "ALPHA", "Alpha"}, {"ALPHA", "Alpha", "alpha"}},
        {{"Alpha", "alpha", "ALPHA"}, {"ALPHA", "Alpha", "alpha"}},
        // Only ASCII letters fold: UTF-8 bytes sort after them, unchanged.
        {{"\xC3\x89lan", "zeta", "Apple"}, {"Apple", "zeta", "\xC3\x89lan"}},
    };
    for (const auto& c : cases) {
        Lines names = c.names;
        sortIgnoringCase(names);
        EXPECT_EQ(names, c.shown);
    }
}
