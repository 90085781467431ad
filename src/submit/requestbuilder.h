#pragma once
#include "core/datetext.h"
#include "core/lines.h"
#include "data/profile.h"
#include "data/settings.h"
#include "data/sitepages.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lodestar {

class Charset;

// The URL encoding of every value put into a request: letters and digits stay, a space becomes
// "+", every other byte becomes "%" and two upper-case hex digits.
std::string formEncode(std::string_view text);
// The same as a browser sends a form: "*", "-", "." and "_" also stay as they are. What the Engine
// Builder reads from a page then reads as the browser's capture of the same form.
std::string browserEncode(std::string_view text);
// A profile value as an engine's form takes it: converted to the form's character set (its
// "$CHARSET$"), then encoded. Text of the block itself is only encoded.
std::string formEncode(std::string_view text, Charset& charset);

// The marker line of a rule failure, the record's second line.
inline constexpr std::string_view kDidNotMeetRules = "Did Not Meet Rules";

// The Engine Builder's test submission builds by the same rules, its category too (the position chosen
// among the engine's own categories comes as `siteChoice`), with one difference: the record ends without
// proxy lines or "None", since it is kept as the request file and sent without a proxy.
struct TestVariant {};

// What the builder reads for one engine.
struct RequestInputs {
    Lines block; // the engine's block, from "$Name$" up to its end line
    const Profile* profile = nullptr;
    const Lines* selectedCategories = nullptr; // "Parent=>Child" or "Parent", ticked in the tree
    std::optional<std::string> siteChoice;     // this engine's chosen category position, if any
    std::optional<std::string> lastDate;       // this engine's date in the date list, if any
    std::optional<std::string> lastPassTime;   // the moment of its last pass with pages, if kept
    ConnectionSettings proxy;                  // only the proxy fields are read
    Date today;
    // The site's pages: an IndexNow engine is sent the changed ones in JSON posts instead of its
    // request when there are any.
    const SitePages* pages = nullptr;
    // The same held packed, as the command line's run holds a large Pages.txt; used in place of `pages`.
    const PackedPages* packedPages = nullptr;
    // Set for the Engine Builder's test submission.
    std::optional<TestVariant> test;
};

struct RequestOutcome {
    enum class Kind {
        Built,   // `record` is the request record to send
        Refused, // the profile breaks a rule: `record` is the name and "Did Not Meet Rules", `reason`
                 // says which rule
        Skipped, // the engine's definition cannot be used: nothing is recorded; `reason` says why
    };
    Kind kind = Kind::Skipped;
    Lines record;
    std::string reason;
    size_t indexNowUrls = 0;                          // the URLs an IndexNow record sends, the site URL included
    std::vector<std::string> indexNowUnsendable = {}; // the site's pages it cannot send, as written

    // Makes this the refusal of engine `name` for `why`; what it noted of the pages stays.
    void refuse(std::string name, std::string why) {
        kind = Kind::Refused;
        record = {std::move(name), std::string(kDidNotMeetRules)};
        reason = std::move(why);
    }
};

// Fills the engine's data line from the profile, checks the engine's rules and appends the proxy.
RequestOutcome buildRequest(const RequestInputs& inputs);
// The same, taking the block over instead of copying it.
RequestOutcome buildRequest(RequestInputs&& inputs);

} // namespace lodestar
