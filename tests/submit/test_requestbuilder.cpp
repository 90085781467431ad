/*
 * Checks buildRequest and the two form encoders: each case lays out an engine block (name line,
 * three URLs, a data line, extra rule lines, then "$POST$"), fills a Profile and RequestInputs,
 * and reads back the RequestOutcome. A Built outcome carries the record to send, with placeholders
 * in the data line replaced by the encoded profile values, the limit lines consumed, and the proxy
 * or "None" appended. A Refused outcome carries only the engine name and "Did Not Meet Rules",
 * plus the rule as its reason. A Skipped outcome has an empty record and a reason that names the
 * broken line of the definition.
 */
#include "core/datetext.h"
#include "submit/requestbuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <tuple>

using namespace lodestar;
using Kind = RequestOutcome::Kind;

namespace {

// A fixed today, so daysAgo and the $DAY$ intervals give the same dates on every run.
const Date kToday{2026, 12, 12};
// The ticked categories; "business=>banking" matches a block's "Business=>Banking", so the
// comparison ignores case.
const Lines kTicked{"Travel", "business=>banking"};

// The engine's name line keeps its dollar signs here; the built record drops them ("Eng"), and
// "$POST$" always ends the block.
Lines block(const std::string& data, const Lines& extra) {
    Lines lines{"$Eng$", "http://home/", "http://home/add", "http://home/cgi", data};
    lines.insert(lines.end(), extra.begin(), extra.end());
    lines.emplace_back("$POST$");
    return lines;
}

struct Built {
    RequestOutcome outcome;
    // Index 4 is the filled data line; a refused or skipped outcome has no such line, so "" is
    // returned.
    std::string data() const { return outcome.record.size() > 4 ? outcome.record[4] : ""; }
};

Built build(const std::string& data, const Lines& extra,
            const std::function<void(Profile&, RequestInputs&)>& setup = {}) {
    ::setenv("LC_ALL", "C", 1);
    Profile profile;
    // The default URL that the $URL$ and $WWW$ cases encode.
    profile[ProfileField::URL] = "http://www.site.com/";
    RequestInputs in;
    in.block = block(data, extra);
    in.today = kToday;
    // Points at the local profile, which lives until buildRequest returns.
    in.profile = &profile;
    // Runs after the defaults, so a case can replace the URL or set any input.
    if (setup) setup(profile, in);
    return {buildRequest(in)};
}

// words[0] goes to keyword slot 0, the one $KEY1$ reads.
void keywords(Profile& p, const Lines& words) {
    for (size_t i = 0; i < words.size(); ++i)
        p[Profile::keyword(static_cast<int>(i))] = words[i];
}

// For example, daysAgo(31) is the date 31 days before 2026-12-12, written by formatDate as a
// stored last date would be.
std::string daysAgo(int days) {
    return formatDate(addDays(kToday, -days));
}

} // namespace

// In these cases only letters and digits pass through and a space becomes "+"; every other byte,
// '-', '_', '*' and '.' included, becomes %XX. Each byte is encoded on its own: "é" in UTF-8 gives
// two escapes, and a lone \xE9 gives one.
TEST(RequestBuilder, FormEncodingIsBytewise) {
    EXPECT_EQ(formEncode("A&B Co."), "A%26B+Co%2E");
    EXPECT_EQ(formEncode("http://x/"), "http%3A%2F%2Fx%2F");
    EXPECT_EQ(formEncode("a-b_c*d\r\n$"), "a%2Db%5Fc%2Ad%0D%0A%24");
    EXPECT_EQ(formEncode("é"), "%C3%A9");
    EXPECT_EQ(formEncode("\xE9"), "%E9");
    // As a browser sends a form: "*-._" stay.
    EXPECT_EQ(browserEncode("a-b_c*d.e f\r\n$\xE9"), "a-b_c*d.e+f%0D%0A%24%E9");
}

TEST(RequestBuilder, FillsDataLinesAsTheRulesSay) {
    using Setup = std::function<void(Profile&, RequestInputs&)>;
    struct Case {
        const char* name;
        std::string data;
        Lines extra;
        Setup setup;
        std::string expected;
    };
    // Twelve keywords, but $KEYUCW-1000-1000$ below joins only eleven of them.
    const Lines twelve{"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10", "k11", "k12"};
    // Each case is a data line, extra block lines, a setup, and the data line expected after
    // building. In a limited placeholder such as $DESCCW-250-2$, the first number caps characters
    // and the second caps words: "one two three four" gives "one two" under two words and "one t"
    // under five characters. An engine's $TITLEC$ cuts the title in characters, so three
    // characters of "中文ab" keep both Chinese characters and "a".
    const Case cases[] = {
        {"company",
         "c=$COMPANY$",
         {},
         [](Profile& p, RequestInputs&) { p[ProfileField::Company] = "A&B Co."; },
         "c=A%26B+Co%2E"},
        {"url with scheme",
         "u=$URL$&u2=$URL$",
         {},
         {},
         "u=http%3A%2F%2Fwww%2Esite%2Ecom%2F&u2=http%3A%2F%2Fwww%2Esite%2Ecom%2F"},
        {"www after //", "w=$WWW$", {}, {}, "w=www%2Esite%2Ecom%2F"},
        {"www without //",
         "w=$WWW$",
         {},
         [](Profile& p, RequestInputs&) { p[ProfileField::URL] = "site.com"; },
         "w=site%2Ecom"},
        {"placeholders are case-sensitive", "u=$url$", {}, {}, "u=$url$"},
        {"title of T characters",
         "t=$URLTITLE$",
         {"$TITLEC$", "5"},
         [](Profile& p, RequestInputs&) { p[ProfileField::URLTitle] = "Abcde"; },
         "t=Abcde"},
        {"title of T+1 characters",
         "t=$URLTITLE$",
         {"$TITLEC$", "5"},
         [](Profile& p, RequestInputs&) { p[ProfileField::URLTitle] = "Abcdef"; },
         "t=Abcde"},
        {"title cut in characters, not bytes",
         "t=$URLTITLE$",
         {"$TITLEC$", "3"},
         [](Profile& p, RequestInputs&) { p[ProfileField::URLTitle] = "\u4e2d\u6587ab"; },
         "t=%E4%B8%AD%E6%96%87a"},
        {"title without limit",
         "t=$URLTITLE$",
         {},
         [](Profile& p, RequestInputs&) { p[ProfileField::URLTitle] = "My Site"; },
         "t=My+Site"},
        {"name, phone and fax",
         "n=$NAME$&p=$PHONE$&pf=$PHONEF$&ff=$FAXF$",
         {},
         [](Profile& p, RequestInputs&) {
             // Only First is set, so $NAME$ gives "Ann " ("Ann+"). $PHONE$ runs the five parts
             // together as 1 555 123 4567 9, $PHONEF$ joins them with '-', and the fax fields,
             // with only the country code and second part set, give "1---2".
             p[ProfileField::First] = "Ann";
             p[ProfileField::CCode] = "1";
             p[ProfileField::ACode] = "555";
             p[ProfileField::P1Code] = "123";
             p[ProfileField::P2Code] = "4567";
             p[ProfileField::ECode] = "9";
             p[ProfileField::FCCode] = "1";
             p[ProfileField::FP2Code] = "2";
         },
         "n=Ann+&p=155512345679&pf=1%2D555%2D123%2D4567%2D9&ff=1%2D%2D%2D2"},
        {"country name and code", "c=$COUNTRY$&cc=$COUNTRYCODE$", {}, {}, "c=United+States&cc=US"},
        {"all twelve keywords",
         "k=$KEYUCW-1000-1000$",
         {},
         [&](Profile& p, RequestInputs&) { keywords(p, twelve); },
         "k=k1+k2+k3+k4+k5+k6+k7+k8+k9+k10+k11"},
        {"five keywords",
         "k=$KEYUCW-1000-1000$",
         {},
         [](Profile& p, RequestInputs&) {
             // Eleven keyword slots are always joined: five words plus six empty slots give ten
             // separators, so six "+" follow k5.
             keywords(p, {"k1", "k2", "k3", "k4", "k5"});
         },
         "k=k1+k2+k3+k4+k5++++++"},
        {"keywords with comma joiners",
         "a=$KEYF1CW-1000-3$&b=$KEYF2CW-1000-2$",
         {},
         [](Profile& p, RequestInputs&) {
             // F1 joins with ", " and F2 with ","; the word limits of 3 and 2 keep "red, green,
             // blue" and "red,green".
             keywords(p, {"red", "green", "blue"});
         },
         "a=red%2C+green%2C+blue&b=red%2Cgreen"},
        {"description",
         "d=$DESCCW-250-40$",
         {},
         [](Profile& p, RequestInputs&) { p.description = {"Hello world"}; },
         "d=Hello+world%0D%0A"},
        {"two descriptions with their own limits",
         "a=$DESCCW-250-2$&b=$DESCCW-5-40$",
         {},
         [](Profile& p, RequestInputs&) { p.description = {"one two three four"}; },
         "a=one+two&b=one+t"},
        {"limited description of five whole characters",
         "d=$DESCCW-5-40$",
         {},
         [](Profile& p, RequestInputs&) { p.description = {"\u4e2d\u6587\u641c\u7d22\u5f15\u64ce"}; },
         "d=+%E4%B8%AD%E6%96%87%E6%90%9C%E7%B4%A2%E5%BC%95"},
        {"keyword character limit",
         "a=$KEY1$&b=$KEY2$&c=$KEY3$&d=$KEY4$",
         {"$KEYC$", "10"},
         [](Profile& p, RequestInputs&) {
             // Keywords are kept while their running character count fits $KEYC$ 10: alpha and
             // beta make 9, and gamma would bring it to 14, so it and every later keyword are sent
             // empty.
             keywords(p, {"alpha", "beta", "gamma", ""});
         },
         "a=alpha&b=beta&c=&d="},
        {"keyword word limit",
         "a=$KEY1$&b=$KEY2$&c=$KEY3$",
         {"$KEYW$", "2"},
         [](Profile& p, RequestInputs&) {
             // "a b" uses up both words of $KEYW$ 2, so the later keywords are empty.
             keywords(p, {"a b", "c", "d"});
         },
         "a=a+b&b=&c="},
        {"country value of the engine",
         "c=$COUNTRYF1$",
         {"$COUNTRYF1$", "CA   Canada", "ca", "US   United States", "us", "$END$"},
         {},
         "c=us"},
        // A "$CATF2$" pair is the value the form carries, then the name the picker offers.
        {"second pair of a CATF2 list sends its value",
         "c=$CATF2$",
         {"$CATF2$", "12", "Arts", "102", "Business", "$END$"},
         [](Profile&, RequestInputs& in) { in.siteChoice = "1"; },
         "c=102"},
        {"first pair of a CATF2 list",
         "c=$CATF2$",
         {"$CATF2$", "12", "Arts", "102", "Business", "$END$"},
         [](Profile&, RequestInputs& in) { in.siteChoice = "0"; },
         "c=12"},
        {"CATF1 choice",
         "c=$CATF1$",
         {"$CATF1$", "Arts", "Business Services", "$END$"},
         [](Profile&, RequestInputs& in) { in.siteChoice = "1"; },
         "c=Business+Services"},
        {"state code in any case",
         "s=$STCO$",
         {"$STCO$", "ny", "ca", "$END$"},
         [](Profile& p, RequestInputs&) { p[ProfileField::StateCo] = "CA"; },
         "s=CA"},
        {"category among the ticked ones",
         "x=1",
         {"$CATEGORY$", "Business=>Banking", "$END$"},
         [](Profile&, RequestInputs& in) { in.selectedCategories = &kTicked; },
         "x=1"},
        {"type Business without a site type",
         "x=1",
         {"$TYPE$", "Business"},
         [](Profile& p, RequestInputs&) { p.siteType = -1; },
         "x=1"},
        {"unknown type refuses nothing",
         "x=1",
         {"$TYPE$", "Company"},
         [](Profile& p, RequestInputs&) { p.siteType = 1; },
         "x=1"},
        {"31 days after the last pass",
         "x=1",
         {"$DAY$", "30"},
         [](Profile&, RequestInputs& in) { in.lastDate = daysAgo(31); },
         "x=1"},
        {"empty resubmission interval",
         "x=1",
         {"$DAY$", ""},
         [](Profile&, RequestInputs& in) { in.lastDate = daysAgo(0); },
         "x=1"},
        {"interval at the bottom of int",
         "x=1",
         {"$DAY$", "-2147483648"},
         [](Profile&, RequestInputs& in) { in.lastDate = daysAgo(0); },
         "x=1"},
        {"empty data line", "", {}, {}, ""},
        // Profile values are converted to the form's character set after their cuts; block text is not.
        {"company without a character set",
         "c=$COMPANY$",
         {},
         [](Profile& p, RequestInputs&) { p[ProfileField::Company] = "Caf\u00e9"; },
         "c=Caf%C3%A9"},
        {"company in the form's character set",
         "c=$COMPANY$",
         {"$CHARSET$", "ISO-8859-1"},
         [](Profile& p, RequestInputs&) { p[ProfileField::Company] = "Caf\u00e9"; },
         "c=Caf%E9"},
        {"UTF-8 named as the character set",
         "c=$COMPANY$",
         {"$CHARSET$", "utf-8"},
         [](Profile& p, RequestInputs&) { p[ProfileField::Company] = "Caf\u00e9"; },
         "c=Caf%C3%A9"},
        {"title cut in characters, then converted",
         "t=$URLTITLE$",
         {"$CHARSET$", "ISO-8859-1", "$TITLEC$", "2"},
         [](Profile& p, RequestInputs&) { p[ProfileField::URLTitle] = "\u20ac\u00e9\u20ac"; },
         "t=%26%238364%3B%E9"},
        {"description and keywords converted",
         "d=$DESCCW-250-40$&k=$KEY1$&u=$KEYUCW-9-9$",
         {"$CHARSET$", "windows-1252"},
         [](Profile& p, RequestInputs&) {
             // In windows-1252, "€" is the single byte 0x80 (%80), "ö" is %F6 and "ë" is %EB.
             p.description = {"\u20ac5"};
             // $KEYUCW-9-9$ stops at nine characters, which leaves "Köln Zoë" and drops "x".
             keywords(p, {"K\u00f6ln", "Zo\u00eb", "x"});
         },
         "d=+%805%0D%0A&k=K%F6ln&u=K%F6ln+Zo%EB"},
        {"country and category of the block are sent as they stand",
         "c=$COUNTRYF1$&g=$CATF1$&n=$COUNTRY$",
         {"$CHARSET$", "ISO-8859-1", "$COUNTRYF1$", "US   United States", "\u00e9", "$END$", "$CATF1$",
          "Caf\u00e9", "$END$"},
         [](Profile&, RequestInputs& in) { in.siteChoice = "0"; },
         "c=%C3%A9&g=Caf%C3%A9&n=United+States"},
    };
    // A failing case names itself and, if it was not built, the builder's reason.
    for (const auto& c : cases) {
        const Built b = build(c.data, c.extra, c.setup);
        EXPECT_EQ(b.outcome.kind, Kind::Built) << c.name << ": " << b.outcome.reason;
        EXPECT_EQ(b.data(), c.expected) << c.name;
    }
}

TEST(RequestBuilder, RefusesProfilesThatBreakARule) {
    using Setup = std::function<void(Profile&, RequestInputs&)>;
    struct Case {
        const char* name;
        Lines extra;
        Setup setup;
        std::string rule; // what the user is told
    };
    const std::string again30 = "it takes a site again only 30 days after its last submission";
    // An interval is met only when more days have passed than it names: 31 days pass a $DAY$ of
    // 30, while 30 days are refused, and 0 days are refused for an interval of 0. With no ticked
    // categories set, "Travel" matches nothing, and the default profile's United States is missing
    // from each country list here.
    const Case cases[] = {
        {"adult site", {"$ADULT$"}, [](Profile& p, RequestInputs&) { p.adult = true; }, "it takes no adult sites"},
        {"Business engine, Personal site",
         {"$TYPE$", "Business"},
         [](Profile& p, RequestInputs&) { p.siteType = 1; },
         "it takes Business sites only"},
        {"Personal engine, Business site",
         {"$TYPE$", "Personal"},
         [](Profile& p, RequestInputs&) { p.siteType = 0; },
         "it takes Personal sites only"},
        {"country not listed",
         {"$COUNTRYF1$", "CA   Canada", "ca", "$END$"},
         {},
         "it takes no sites of United States"},
        {"state code not listed",
         {"$STCO$", "NY", "$END$"},
         [](Profile& p, RequestInputs&) { p[ProfileField::StateCo] = "TX"; },
         "it takes no sites of the state TX"},
        {"country not accepted", {"$CCO$", "FR   France", "$END$"}, {}, "it takes no sites of United States"},
        {"language", {"$LAN$", "German"}, {}, "it takes German sites only"},
        {"no ticked category", {"$CATEGORY$", "Travel", "$END$"}, {}, "none of its categories is ticked"},
        {"30 days after the last pass",
         {"$DAY$", "30"},
         [](Profile&, RequestInputs& in) { in.lastDate = daysAgo(30); },
         again30},
        {"on the day of the last pass",
         {"$DAY$", "0"},
         [](Profile&, RequestInputs& in) { in.lastDate = daysAgo(0); },
         "it takes a site again only 0 days after its last submission"},
        {"interval at the top of int",
         {"$DAY$", "2147483647"},
         [](Profile&, RequestInputs& in) { in.lastDate = daysAgo(40000); },
         "it takes a site again only 2147483647 days after its last submission"},
    };
    for (const auto& c : cases) {
        // Every refusal is built with a proxy, so the check below shows that a refused record
        // never carries one.
        const Built b = build("x=$URL$", c.extra, [&](Profile& p, RequestInputs& in) {
            in.proxy = {true, "proxy.local", "3128", 40, 20};
            if (c.setup) c.setup(p, in);
        });
        EXPECT_EQ(b.outcome.kind, Kind::Refused) << c.name << ": " << b.outcome.reason;
        EXPECT_EQ(b.outcome.record, (Lines{"Eng", "Did Not Meet Rules"})) << c.name; // no proxy, no "None"
        EXPECT_EQ(b.outcome.reason, c.rule) << c.name;
    }
    // A category engine the project has no choice for (a new one starts so) is refused, not sent with a
    // category nobody chose; a stored "0" is the first category.
    for (const auto& [data, section, first] :
         {std::tuple{"c=$CATF1$", Lines{"$CATF1$", "Arts", "News", "$END$"}, "c=Arts"},
          std::tuple{"c=$CATF2$", Lines{"$CATF2$", "101", "Arts", "102", "News", "$END$"}, "c=101"}}) {
        // No site choice is given, so the category placeholder cannot be filled.
        const Built none = build(data, section, {});
        EXPECT_EQ(none.outcome.kind, Kind::Refused) << data;
        EXPECT_EQ(none.outcome.record, (Lines{"Eng", "Did Not Meet Rules"})) << data;
        EXPECT_EQ(none.outcome.reason, "no category chosen") << data;
        const Built chosen = build(data, section, [](Profile&, RequestInputs& in) { in.siteChoice = "0"; });
        EXPECT_EQ(chosen.outcome.kind, Kind::Built) << data;
        EXPECT_EQ(chosen.outcome.record.at(4), first) << data;
    }
}

TEST(RequestBuilder, RecordCarriesTheBlockLessKeywordLimitsAndTheProxy) {
    // $KEYC$ and $KEYW$ are consumed together with their values, while $TITLEC$ and $REF$ stay in
    // the record, and "None" follows for no proxy.
    const Built direct =
        build("k=$KEY1$", {"$KEYC$", "50", "$TITLEC$", "9", "$KEYW$", "3", "$REF$", "http://ref/"},
              [](Profile& p, RequestInputs&) { p[ProfileField::Key1] = "shoes"; });
    EXPECT_EQ(direct.outcome.record, (Lines{"Eng", "http://home/", "http://home/add", "http://home/cgi", "k=shoes",
                                            "$TITLEC$", "9", "$REF$", "http://ref/", "$POST$", "None"}));
    const Built proxied = build("x=1", {}, [](Profile&, RequestInputs& in) {
        in.proxy = {true, "proxy.local", "3128", 40, 20};
    });
    // A proxied record ends with the server and port after "$POST$"; the proxy's two numbers are
    // not written.
    EXPECT_EQ(Lines(proxied.outcome.record.end() - 3, proxied.outcome.record.end()),
              (Lines{"$POST$", "proxy.local", "3128"}));
}

// An engine that fetches its form afresh or logs in gets its login line filled and, after its block's
// lines, the names of the pairs that hold literal text; every other engine's record stays as it was.
TEST(RequestBuilder, SessionEnginesNoteTheirLiteralPairs) {
    using Setup = std::function<void(Profile&, RequestInputs&)>;
    const struct {
        const char* name;
        std::string data;
        Lines extra;
        Setup setup;
        Lines sent; // the record from its data line on
    } cases[] = {
        {"fresh form",
         "tok=abc123&url=$URL$&cat=5",
         {"$FRESH$"},
         {},
         {"tok=abc123&url=http%3A%2F%2Fwww%2Esite%2Ecom%2F&cat=5", "$FRESH$", "$POST$", "$LITERAL$", "tok&cat", "",
          "$END$", "None"}},
        {"login",
         "q=$URL$",
         {"$LOGIN$", "http://home/login", "user=$USER$&pass=$PASS$&csrf=x", "$END$"},
         [](Profile& p, RequestInputs& in) {
             // The login line is form-encoded like the data line: "Ann Lee" becomes "Ann+Lee" and
             // "p&w" becomes "p%26w".
             p[ProfileField::User] = "Ann Lee";
             p[ProfileField::Pass] = "p&w";
             in.proxy = {true, "proxy.local", "3128", 40, 20};
         },
         {"q=http%3A%2F%2Fwww%2Esite%2Ecom%2F", "$LOGIN$", "http://home/login", "user=Ann+Lee&pass=p%26w&csrf=x",
          "$END$", "$POST$", "$LITERAL$", "", "csrf", "$END$", "proxy.local", "3128"}},
        {"login line in the form's character set, its title cut",
         "x=1",
         {"$CHARSET$", "ISO-8859-1", "$TITLEC$", "4", "$LOGIN$", "http://home/login", "n=$USER$&t=$URLTITLE$&go",
          "$END$", "$FRESH$"},
         [](Profile& p, RequestInputs&) {
             // Under ISO-8859-1, "ë" is %EB, and a $TITLEC$ of 4 cuts the title to "Café" before
             // it is converted.
             p[ProfileField::User] = "Zo\u00eb";
             p[ProfileField::URLTitle] = "Caf\u00e9 au lait";
         },
         {"x=1", "$CHARSET$", "ISO-8859-1", "$TITLEC$", "4", "$LOGIN$", "http://home/login", "n=Zo%EB&t=Caf%E9&go",
          "$END$", "$FRESH$", "$POST$", "$LITERAL$", "x", "go", "$END$", "None"}},
        {"pairs without a name or a value",
         "=x&&flag&v=&k=$KEY1$",
         {"$fresh$"},
         {},
         {"=x&&flag&v=&k=", "$fresh$", "$POST$", "$LITERAL$", "flag&v", "", "$END$", "None"}},
        {"a section of the builder's written in the block is dropped",
         "a=1&b=$URL$",
         {"$LITERAL$", "b", "", "$END$", "$FRESH$", "$Literal$", "stray"},
         {},
         {"a=1&b=http%3A%2F%2Fwww%2Esite%2Ecom%2F", "$FRESH$", "stray", "$POST$", "$LITERAL$", "a", "", "$END$",
          "None"}},
        {"no session: the block's section stays",
         "a=1",
         {"$LITERAL$", "mine", "$END$"},
         {},
         {"a=1", "$LITERAL$", "mine", "$END$", "$POST$", "None"}},
    };
    // The first section after "$LITERAL$" lists the data line's literal pair names joined by '&',
    // and the second lists the login line's; a pair holding a placeholder, or having no name, is
    // left out. "$fresh$" counts as a session marker in any case, and in the dropped-section case
    // the block's own $LITERAL$…$END$ lines and its lone "$Literal$" line are removed while
    // "stray" stays.
    for (const auto& c : cases) {
        const Built b = build(c.data, c.extra, c.setup);
        ASSERT_EQ(b.outcome.kind, Kind::Built) << c.name << ": " << b.outcome.reason;
        EXPECT_EQ(Lines(b.outcome.record.begin() + 4, b.outcome.record.end()), c.sent) << c.name;
    }
}

TEST(RequestBuilder, SkipsEnginesWhoseDefinitionCannotBeUsed) {
    using Setup = std::function<void(Profile&, RequestInputs&)>;
    struct Case {
        const char* name;
        std::string data;
        Lines extra;
        Setup setup;
        const char* reason;
    };
    // An empty $KEYC$ value is skipped, while an empty $DAY$ value passes in the cases of the
    // previous test. In the last category case, 1073741824 is 2^30, so the pair's line position,
    // 2^31, lies past the largest int.
    const Case cases[] = {
        {"title limit not a number", "t=$URLTITLE$", {"$TITLEC$", "ten"}, {}, "\"ten\" after $TITLEC$"},
        {"keyword limit not a number", "x=1", {"$KEYC$", ""}, {}, "after $KEYC$"},
        {"interval not a number",
         "x=1",
         {"$DAY$", "often"},
         [](Profile&, RequestInputs& in) { in.lastDate = daysAgo(3); },
         "after $DAY$"},
        {"stored date not a date",
         "x=1",
         {"$DAY$", "3"},
         [](Profile&, RequestInputs& in) { in.lastDate = "someday"; },
         "\"someday\" is not a date"},
        {"limited text without its word limit", "d=$DESCCW-250$", {}, {}, "does not give two limits"},
        {"limited text with words for limits", "d=$DESCCW-many-few$", {}, {}, "does not give two limits"},
        {"site category choice past the list",
         "c=$CATF1$",
         {"$CATF1$", "Arts", "$END$"},
         [](Profile&, RequestInputs& in) { in.siteChoice = "4"; },
         "not in its category list"},
        {"CATF2 choice of a pair cut short",
         "c=$CATF2$",
         {"$CATF2$", "12", "Arts", "102", "$END$"},
         [](Profile&, RequestInputs& in) { in.siteChoice = "1"; },
         "not in its category list"},
        {"site category choice whose position overflows an int",
         "c=$CATF2$",
         {"$CATF2$", "Arts", "12", "$END$"},
         [](Profile&, RequestInputs& in) { in.siteChoice = "1073741824"; },
         "not in its category list"},
        {"section without its end", "x=1", {"$CCO$", "US   United States"}, {}, "$CCO$ has no \"$END$\""},
        {"unknown character set",
         "x=$URL$",
         {"$CHARSET$", "X-NONE"},
         {},
         "its character set \"X-NONE\" is unknown"},
        {"login section without its end",
         "x=1",
         {"$LOGIN$", "http://home/login", "u=$USER$"},
         {},
         "$LOGIN$ has no \"$END$\""},
    };
    for (const auto& c : cases) {
        // A skipped outcome never carries a record, and its reason quotes the offending text.
        const Built b = build(c.data, c.extra, c.setup);
        EXPECT_EQ(b.outcome.kind, Kind::Skipped) << c.name;
        EXPECT_TRUE(b.outcome.record.empty()) << c.name;
        EXPECT_NE(b.outcome.reason.find(c.reason), std::string::npos) << c.name << ": " << b.outcome.reason;
    }
    Profile profile;
    RequestInputs in;
    in.profile = &profile;
    // With no block at all, the engine is skipped too.
    EXPECT_EQ(buildRequest(in).kind, Kind::Skipped);
    // Four lines stop before the data line, which is the fifth.
    in.block = {"$Short$", "http://home/", "http://home/add", "http://home/cgi"};
    EXPECT_NE(buildRequest(in).reason.find("fewer than five lines"), std::string::npos);
}

TEST(RequestBuilder, TestVariantTakesTheSiteChoiceAsARunAndAddsNoProxy) {
    const Lines catf1{"$CATF1$", "Arts", "Science", "$END$"};
    const Lines catf2{"$CATF2$", "1", "Arts", "2", "Science", "$END$"};
    const struct {
        const char* name;
        std::string data;
        Lines extra;
        std::string sent;
    } cases[] = {
        {"CATF1: the line of the position", "c=$CATF1$", catf1, "c=Science"},
        {"CATF2: the first line of the pair", "c=$CATF2$", catf2, "c=2"},
        {"no category in the data line", "u=$URL$", catf2, "u=http%3A%2F%2Fwww%2Esite%2Ecom%2F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The proxy is set, yet the test variant must leave it out, and site choice "1" picks the
        // second entry: "Science" for CATF1, and the pair's first line "2" for CATF2.
        const Built b = build(c.data, c.extra, [&](Profile&, RequestInputs& in) {
            in.proxy.useProxy = true;
            in.proxy.server = "proxy";
            in.proxy.port = "8080";
            in.siteChoice = "1";
            in.test = TestVariant{};
        });
        ASSERT_EQ(b.outcome.kind, Kind::Built) << b.outcome.reason;
        EXPECT_EQ(b.data(), c.sent);
        EXPECT_EQ(b.outcome.record.back(), "$POST$"); // the block's last line: no proxy, no "None"
    }
}
