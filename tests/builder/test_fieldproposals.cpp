// What the Engine Builder proposes for a field from what the page says of it: names and labels as
// directories write them, in several languages; fields left alone; honeypots; captured placeholders.
#include "builder/fieldproposals.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

// Builds the evidence proposedPlaceholder reads: the HTML type, name, optional label and
// maxLength. A maxLength of 0 sets no limit from the form, and the description cases show that
// this yields the 1000-character default.
FieldEvidence typed(std::string type, std::string name, std::string label = {}, int maxLength = 0) {
    FieldEvidence field;
    field.name = std::move(name);
    field.label = std::move(label);
    field.type = std::move(type);
    field.maxLength = maxLength;
    return field;
}

// Shorthand for a plain text input, the most common row in the table.
FieldEvidence text(std::string name, std::string label = {}) {
    return typed("text", std::move(name), std::move(label));
}

// One table row: the evidence, and the placeholder that proposedPlaceholder must return for it,
// where an empty string means nothing is proposed.
struct ProposalCase {
    FieldEvidence field;
    std::string placeholder;
};

// A function-local static, so INSTANTIATE_TEST_SUITE_P can take its size at setup and each
// parameterised test can index it. For limited texts the word count is a fifth of the character
// limit: 250 gives 50, 500 gives 100 and 100 gives 20, while 4 characters still allow 1 word. A
// label that states limits, as in 300 characters and 40 words, gives those numbers instead. A
// label can outweigh the name, so name with "Name of your site" proposes $URLTITLE$, not $NAME$.
const std::vector<ProposalCase>& proposalCases() {
    static const std::vector<ProposalCase> cases{
        // The site's address.
        {text("url"), "$URL$"},
        {text("site_url"), "$URL$"},
        {text("siteURL"), "$URL$"},
        {text("website"), "$URL$"},
        {text("link"), "$URL$"},
        {text("f3", "Adresse"), "$URL$"},
        {text("f3", "Web address (http://...)"), "$URL$"},
        {text("f3", "Internet-Adresse"), "$URL$"},
        {text("company_url"), "$URL$"},
        {text("f3", "Company website"), "$URL$"},
        {typed("url", "field_7"), "$URL$"},
        // Its title or name.
        {text("title"), "$URLTITLE$"},
        {text("titre"), "$URLTITLE$"},
        {text("f1", "Site name"), "$URLTITLE$"},
        {text("name", "Name of your site"), "$URLTITLE$"},
        {text("link_title"), "$URLTITLE$"},
        {text("f1", "Título"), "$URLTITLE$"},
        {text("f1", "Nom du site"), "$URLTITLE$"},
        {text("f1", "Website title"), "$URLTITLE$"},
        // E-mail: a word, two words, a type, an address.
        {text("email"), "$EMAIL$"},
        {text("e-mail"), "$EMAIL$"},
        {text("f2", "E-Mail-Adresse"), "$EMAIL$"},
        {text("f2", "Email address"), "$EMAIL$"},
        {text("correo"), "$EMAIL$"},
        {text("courriel"), "$EMAIL$"},
        {text("contact_email"), "$EMAIL$"},
        {typed("email", "contact"), "$EMAIL$"},
        {text("email_confirm"), "$EMAIL$"},
        // Description and keywords, limited by the form or by the label.
        {typed("textarea", "description", "", 250), "$DESCCW-250-50$"},
        {typed("textarea", "beschreibung", "", 500), "$DESCCW-500-100$"},
        {typed("textarea", "f4", "Descripción"), "$DESCCW-1000-200$"},
        {typed("textarea", "desc", "Description (max. 300 characters, 40 words)"), "$DESCCW-300-40$"},
        {typed("text", "short_desc", "", 4), "$DESCCW-4-1$"},
        {text("keywords"), "$KEYF1CW-1000-200$"},
        {typed("text", "tags", "", 100), "$KEYF1CW-100-20$"},
        {text("f5", "Schlagwörter"), "$KEYF1CW-1000-200$"},
        {text("f5", "Palabras clave"), "$KEYF1CW-1000-200$"},
        {text("f5", "Mots-clés"), "$KEYF1CW-1000-200$"},
        // The person or company behind the site.
        {text("first_name"), "$FIRST$"},
        {text("firstName"), "$FIRST$"},
        {text("f", "Vorname"), "$FIRST$"},
        {text("f", "Prénom"), "$FIRST$"},
        {text("nachname"), "$LAST$"},
        {text("last_name"), "$LAST$"},
        {text("surname"), "$LAST$"},
        {text("f", "Apellidos"), "$LAST$"},
        {text("name"), "$NAME$"},
        {text("f", "Your name"), "$NAME$"},
        {text("fullname"), "$NAME$"},
        {text("company"), "$COMPANY$"},
        {text("firma"), "$COMPANY$"},
        {text("empresa"), "$COMPANY$"},
        {text("f", "Company name"), "$COMPANY$"},
        {text("phone"), "$PHONE$"},
        {text("telefon"), "$PHONE$"},
        {text("f", "Teléfono"), "$PHONE$"},
        {typed("tel", "f"), "$PHONE$"},
        {text("f", "Contact phone"), "$PHONE$"},
        {text("fax"), "$FAX$"},
        {text("street"), "$STREET$"},
        {text("f", "Straße"), "$STREET$"},
        {text("f", "Street address"), "$STREET$"},
        {text("address1"), "$STREET$"},
        {text("city"), "$CITY$"},
        {text("stadt"), "$CITY$"},
        {text("ciudad"), "$CITY$"},
        {text("f", "Ville"), "$CITY$"},
        {text("zip"), "$ZIP$"},
        {text("plz"), "$ZIP$"},
        {text("f", "Postal code"), "$ZIP$"},
        {text("f", "Code postal"), "$ZIP$"},
        {text("state"), "$STATE$"},
        {text("f", "State / Province"), "$STATE$"},
        {text("country"), "$COUNTRY$"},
        {text("land"), "$COUNTRY$"},
        {text("pays"), "$COUNTRY$"},
        {text("f", "País"), "$COUNTRY$"},
        {text("f", "Job title"), "$TITLE$"},
        {text("username"), "$USER$"},
        {typed("password", "pw"), "$PASS$"},
        {typed("password", "anything", "Choose a password"), "$PASS$"},
        // A label in a Latin-1 page.
        {text("f", "Schlagw\xf6rter"), "$KEYF1CW-1000-200$"},
        // Left to the person.
        {text("captcha"), ""},
        {text("f", "Security code"), ""},
        {text("reciprocal_link"), ""},
        {typed("url", "recip", "Reciprocal link"), ""},
        {text("q", "Search"), ""},
        {text("address2"), ""},
        {typed("textarea", "comments"), ""},
        {text("f9"), ""},
        {text("", ""), ""},
        // Fields no person types into keep what they have.
        {typed("hidden", "url", "", 0), ""},
        {typed("submit", "title"), ""},
        {typed("checkbox", "email"), ""},
        {typed("file", "logo"), ""},
        {typed("select", "country"), ""},
        // The category field: a select or radio group; a text field named so is the person's.
        {typed("select", "category"), "$CATF2$"},
        {typed("select", "cat_id"), "$CATF2$"},
        {typed("radio", "f", "Kategorie"), "$CATF2$"},
        {typed("select", "f", "Rubrique"), "$CATF2$"},
        {text("category"), ""},
    };
    return cases;
}

// The parameter is an index into proposalCases(), so a failure reports the row number and the
// message prints that row's name, label and type.
class ProposalTable : public ::testing::TestWithParam<size_t> {};

} // namespace

TEST_P(ProposalTable, FieldEvidenceGivesItsPlaceholder) {
    const ProposalCase& c = proposalCases()[GetParam()];
    EXPECT_EQ(proposedPlaceholder(c.field), c.placeholder)
        << "name \"" << c.field.name << "\", label \"" << c.field.label << "\", type " << c.field.type;
}

// Creates one test instance for each table row, indices 0 up to the table size exclusive.
INSTANTIATE_TEST_SUITE_P(Proposals, ProposalTable, ::testing::Range(size_t{0}, proposalCases().size()));

// A field a person must leave empty is never filled, whatever else its name or label says.
TEST(Proposals, HoneypotsStayEmpty) {
    // A text field named url would otherwise be proposed $URL$. Here hiddenByStyle alone has to
    // make it a honeypot.
    FieldEvidence styled = text("url");
    styled.hiddenByStyle = true;
    // A marker name counts alone or as the tail of email_hp, while the same letters inside hopper
    // do not. Labels asking for a field to stay empty count in English and German, but "Leave a
    // comment" does not.
    const struct {
        FieldEvidence field;
        bool honeypot;
    } cases[] = {
        {text("honeypot"), true},
        {text("hp"), true},
        {text("email_hp"), true},
        {text("url2", "Leave this empty"), true},
        {text("website", "If you are human, leave this field blank"), true},
        {text("f", "Don't fill this in"), true},
        {text("f", "Bitte leer lassen"), true},
        {typed("textarea", "description", "Nicht ausfüllen"), true},
        {styled, true},
        // Hidden fields keep their values: a hidden one is no trap for people.
        {typed("hidden", "hp"), false},
        {text("url"), false},
        {text("hopper"), false},
        {text("f", "Leave a comment"), false},
    };
    // The proposal is checked only for honeypots. It must be empty even where the name, such as
    // website or description, would otherwise propose a placeholder.
    for (const auto& c : cases) {
        EXPECT_EQ(isHoneypot(c.field), c.honeypot) << c.field.name << " / " << c.field.label;
        if (c.honeypot) {
            EXPECT_EQ(proposedPlaceholder(c.field), "") << c.field.name << " / " << c.field.label;
        }
    }
}

// placeholderOf accepts a $ written as such or as %24 in either letter case, ignores '+' signs
// around the value, and returns the name upper-cased. Limits on a limited text must be two numeric
// parts and are dropped. Two placeholders, surrounding text, an unknown name, a plain escaped URL
// or an empty value all give an empty string.
TEST(Proposals, CapturedValueThatIsAPlaceholder) {
    const std::pair<const char*, const char*> cases[] = {
        {"%24URL%24", "$URL$"},
        {"$URL$", "$URL$"},
        {"%24url%24", "$URL$"},
        {"+%24EMAIL%24+", "$EMAIL$"},
        {"%24URLTITLE%24", "$URLTITLE$"},
        {"%24CATF2%24", "$CATF2$"},
        {"%24KEYA2%24", "$KEYA2$"},
        // A limited text comes back plain, so the person gives its limits again.
        {"%24DESCCW-250-40%24", "$DESCCW$"},
        {"%24DESCCW%24", "$DESCCW$"},
        {"%24keyf1cw-100-20%24", "$KEYF1CW$"},
        {"$KEYUCW-1-2$", "$KEYUCW$"},
        // Anything else is no placeholder.
        {"%24DESCCW-250%24", ""},
        {"%24DESCCW-a-40%24", ""},
        {"%24DESCCW--%24", ""},
        {"%24URL%24%24URL%24", ""},
        {"My+%24URL%24", ""},
        {"%24NOSUCH%24", ""},
        {"http%3A%2F%2Fsite.example%2F", ""},
        {"", ""},
    };
    for (const auto& [captured, placeholder] : cases)
        EXPECT_EQ(placeholderOf(captured), placeholder) << captured;
}
