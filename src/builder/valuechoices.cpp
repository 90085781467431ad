/*
 * Builds, once, the list of placeholders with what a submission fills each with, in the order they
 * are offered. makeChoices assembles ten fixed entries, then twelve keyword entries, then the
 * rest. valueChoices keeps that result in a function-local static. builderValueChoices derives the
 * placeholders alone from it, so both lists share one order and count.
 */
#include "valuechoices.h"

namespace lodestar {

namespace {

// Suffixes appended to the descriptions of the joined keyword placeholders and of the description
// placeholder.
const char* const kCutByLimits = ", cut to the characters and words the limits window asks for";
// Suffix shared by the twelve single-keyword entries.
const char* const kKeywordLimits = ", while the keyword limits of the Options sheet allow";

std::vector<ValueChoice> makeChoices() {
    std::vector<ValueChoice> choices{
        {"$URLTITLE$",
         "The site's URL Title, cut to the limit of \"Limit $TITLE$ Characters\" on the Options sheet"},
        {"$URL$", "The site's URL"},
        {"$EMAIL$", "The contact's e-mail address"},
        {"$WWW$", "The site's URL without its beginning up to \"//\" (www.shop.example/)"},
        {"$FEED$", "The address of the site's RSS or Atom feed (Feed URL:); an engine that needs it refuses a "
                   "profile without one"},
        {"$USER$", "The profile's User Name"},
        {"$PASS$", "The profile's Password; for an IndexNow engine, the site's key"},
        {"$KEYUCW$", std::string("The twelve keywords joined by spaces") + kCutByLimits},
        {"$KEYF1CW$", std::string("The twelve keywords joined by \", \"") + kCutByLimits},
        {"$KEYF2CW$", std::string("The twelve keywords joined by \",\"") + kCutByLimits},
    };
    // Keywords ten to twelve use the A0 to A2 forms, so the array holds exactly the twelve names
    // the loop reads.
    const char* const keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A0", "A1", "A2"};
    // i = 0 gives "$KEY1$" with "Keyword 1"; i = 9 gives "$KEYA0$" with "Keyword 10"; i = 11 gives
    // "$KEYA2$" with "Keyword 12".
    for (int i = 0; i < 12; ++i)
        choices.push_back(
            {std::string("$KEY") + keys[i] + "$", "Keyword " + std::to_string(i + 1) + kKeywordLimits});
    const std::vector<ValueChoice> rest{
        {"$DESCCW$", std::string("The description") + kCutByLimits},
        {"$CATF1$", "The engine's own category chosen for the project: a line of Category Values, one category "
                    "a line"},
        {"$CATF2$", "The value of the engine's own category chosen for the project: Category Values in pairs, the "
                    "value sent, then the name offered"},
        {"$LAN$", "Nothing: it is sent as written. An engine's language is a limit, set under \"Limit to "
                  "Language\" on the Options sheet"},
        {"$COMPANY$", "The profile's Company"},
        {"$TITLE$", "The contact's job title (Title:)"},
        {"$NAME$", "The contact's first name, a space and last name"},
        {"$FIRST$", "The contact's first name"},
        {"$LAST$", "The contact's last name"},
        {"$STREET$", "The street of the address"},
        {"$CITY$", "The city of the address"},
        {"$STATE$", "The state of the address"},
        {"$STCO$", "The two-letter State Code"},
        {"$ZIP$", "The Zip Code"},
        {"$COUNTRY$", "The country's name (United States)"},
        {"$COUNTRYF1$", "The engine's own value for the profile's country, from \"Change Country Name\" on the "
                        "Options sheet"},
        {"$COUNTRYCODE$", "The country's two-letter code (US)"},
        {"$PHONE$", "The five parts of the phone number joined without separator"},
        {"$FAX$", "The five parts of the fax number joined without separator"},
        {"$PHONEF$", "The phone number's first four parts joined by \"-\", then \"-\" and the extension when "
                     "there is one"},
        {"$FAXF$", "The fax number's first four parts joined by \"-\", then \"-\" and the extension when there "
                   "is one"},
        {"$CCODE$", "The phone number's country code"},
        {"$ACODE$", "The phone number's area code"},
        {"$P1CODE$", "The first part of the phone number itself"},
        {"$P2CODE$", "The second part of the phone number itself"},
        {"$ECODE$", "The phone number's extension"},
        {"$FCCODE$", "The fax number's country code"},
        {"$FACODE$", "The fax number's area code"},
        {"$FP1CODE$", "The first part of the fax number itself"},
        {"$FP2CODE$", "The second part of the fax number itself"},
        {"$FECODE$", "The fax number's extension"},
    };
    // The rest follow the keyword entries, which keeps $DESCCW$ directly after $KEYA2$.
    choices.insert(choices.end(), rest.begin(), rest.end());
    return choices;
}

} // namespace

const std::vector<ValueChoice>& valueChoices() {
    // Built on the first call only; the returned reference stays valid for the rest of the
    // program.
    static const std::vector<ValueChoice> choices = makeChoices();
    return choices;
}

const std::vector<std::string>& builderValueChoices() {
    // The lambda runs once and copies each placeholder in valueChoices order, so index i here
    // names the same entry as valueChoices()[i].
    static const std::vector<std::string> placeholders = [] {
        std::vector<std::string> out;
        for (const auto& choice : valueChoices())
            out.push_back(choice.placeholder);
        return out;
    }();
    return placeholders;
}

} // namespace lodestar
