#include "fieldproposals.h"

#include "core/text.h"
#include "html/tagscanner.h"
#include "limitmarkers.h"
#include "submit/formpairs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <vector>

namespace lodestar {

namespace {

// What a row of evidence makes of a field.
enum class Makes {
    Fill,  // the placeholder
    Leave, // nothing: the person fills it (a captcha, a reciprocal link, a search box)
    Never, // nothing ever: a field a person must leave empty (a honeypot), whatever else it says
};

// Which fields a row concerns: those a person types into, or a select or radio group to choose from.
enum class Takes { Text, Choice };

// One row of evidence: words that, standing in a field's name or label, make it the placeholder. A
// term is one word or several in a row, in lower case with accents taken off ("descripcion" for
// "Descripción", "strasse" for "Straße"); the words of a name are parted at anything but letters and
// digits, at a capital after a small letter and between letters and digits ("siteURL2": site url 2).
struct Evidence {
    Makes makes;
    Takes takes;
    std::string_view placeholder;
    std::initializer_list<std::string_view> terms;
};

// Read from the top: the term of most words wins, and of equal ones the row nearer the top, so a row
// that would take a word of a longer phrase ("e mail address", "site name") stands after the phrase's own.
const std::array<Evidence, 27> kEvidence{{
    {Makes::Never,
     Takes::Text,
     "",
     {"honeypot",
      "honey",
      "hp",
      "hpot",
      "trap",
      "leave this empty",
      "leave empty",
      "leave this field empty",
      "leave this blank",
      "leave blank",
      "leave this field blank",
      "do not fill",
      "dont fill",
      "don t fill",
      "keep this empty",
      "keep this field empty",
      "if you are human",
      "if you are a human",
      "nicht ausfullen",
      "leer lassen",
      "laisser vide",
      "ne pas remplir",
      "dejar vacio",
      "dejar en blanco",
      "no rellenar",
      "lasciare vuoto"}},
    {Makes::Leave,
     Takes::Text,
     "",
     {"captcha", "security code", "verification code", "verification", "reciprocal", "recip", "backlink",
      "link back", "antispam", "anti spam", "spam", "answer", "question", "search", "coupon", "address 2",
      "address line 2", "street 2"}},
    {Makes::Fill,
     Takes::Choice,
     "$CATF2$",
     {"category", "categories", "cat", "catid", "cat id", "category id", "kategorie", "kategorien", "categorie",
      "categoria", "rubrik", "rubrique", "rubro", "section", "topic", "thema", "tema"}},
    {Makes::Fill,
     Takes::Text,
     "$EMAIL$",
     {"email", "e mail", "mail", "emailaddress", "mailaddress", "mailadresse", "correo", "courriel", "epost",
      "e post", "emailadresse"}},
    {Makes::Fill,
     Takes::Text,
     "$PASS$",
     {"password", "passwort", "pass", "pwd", "passwd", "kennwort", "contrasena", "mot de passe", "motdepasse"}},
    {Makes::Fill,
     Takes::Text,
     "$USER$",
     {"username", "user name", "user", "userid", "user id", "login", "login name", "benutzername", "benutzer",
      "usuario", "utilisateur", "nom d utilisateur", "identifiant", "nickname", "nick"}},
    {Makes::Fill,
     Takes::Text,
     "$FIRST$",
     {"first name", "firstname", "fname", "first", "given name", "givenname", "forename", "vorname", "prenom",
      "nombre de pila"}},
    {Makes::Fill,
     Takes::Text,
     "$LAST$",
     {"last name", "lastname", "lname", "last", "surname", "family name", "familyname", "nachname", "familienname",
      "apellido", "apellidos", "nom de famille", "nom"}},
    {Makes::Fill,
     Takes::Text,
     "$TITLE$",
     {"job title", "jobtitle", "job", "position", "berufsbezeichnung", "cargo", "poste"}},
    {Makes::Fill,
     Takes::Text,
     "$URL$",
     {"company website", "company url", "business website", "company homepage", "firmen website"}},
    {Makes::Fill,
     Takes::Text,
     "$COMPANY$",
     {"company", "company name", "companyname", "firma", "firmenname", "empresa", "entreprise", "societe",
      "organization", "organisation", "organizacion", "unternehmen", "business", "business name"}},
    {Makes::Fill,
     Takes::Text,
     "$STREET$",
     {"street", "street address", "streetaddress", "address 1", "address line", "addressline", "strasse", "str",
      "rue", "calle", "anschrift", "postal address", "mailing address", "postanschrift", "adresse postale",
      "direccion postal"}},
    {Makes::Fill,
     Takes::Text,
     "$ZIP$",
     {"zip", "zipcode", "zip code", "postal code", "postalcode", "postcode", "post code", "plz", "postleitzahl",
      "code postal", "codigo postal", "cp", "cap", "postal"}},
    {Makes::Fill,
     Takes::Text,
     "$CITY$",
     {"city", "town", "stadt", "ort", "wohnort", "ciudad", "ville", "localidad", "localite", "citta", "poblacion",
      "municipality"}},
    {Makes::Fill, Takes::Text, "$STCO$", {"state code", "statecode", "province code"}},
    {Makes::Fill,
     Takes::Text,
     "$STATE$",
     {"state", "province", "provinz", "region", "bundesland", "estado", "provincia", "etat", "county", "kanton"}},
    {Makes::Fill, Takes::Text, "$COUNTRYCODE$", {"country code", "countrycode"}},
    {Makes::Fill,
     Takes::Text,
     "$COUNTRY$",
     {"country", "land", "pays", "pais", "nation", "staat", "paese", "nationality"}},
    {Makes::Fill, Takes::Text, "$FAX$", {"fax", "telefax", "facsimile", "fax number"}},
    {Makes::Fill,
     Takes::Text,
     "$PHONE$",
     {"phone", "telephone", "telefon", "telefono", "tel", "phone number", "phonenumber", "mobile", "handy",
      "movil", "cell", "portable", "telefonnummer"}},
    {Makes::Fill,
     Takes::Text,
     "$DESCCW$",
     {"description", "desc", "beschreibung", "kurzbeschreibung", "descripcion", "descrizione", "descriptif",
      "summary", "zusammenfassung", "site description", "short description"}},
    {Makes::Fill,
     Takes::Text,
     "$KEYF1CW$",
     {"keywords", "keyword", "key words", "tags", "tag", "schlagworter", "schlagworte", "stichworter",
      "stichworte", "suchbegriffe", "palabras clave", "palabras claves", "mots cles", "mot cle", "motscles",
      "etiquetas", "parole chiave", "meta keywords"}},
    {Makes::Fill,
     Takes::Text,
     "$URLTITLE$",
     {"title",
      "titre",
      "titel",
      "titulo",
      "titolo",
      "site title",
      "site name",
      "sitename",
      "sitetitle",
      "website name",
      "website title",
      "link title",
      "linktitle",
      "page title",
      "seitentitel",
      "anchor text",
      "nom du site",
      "nombre del sitio",
      "name of your site",
      "name of your website",
      "name der website"}},
    {Makes::Fill,
     Takes::Text,
     "$URL$",
     {"url",        "uri",      "website",         "web site",         "homepage",  "home page",
      "link",       "siteurl",  "site url",        "linkurl",          "link url",  "web address",
      "webadresse", "webseite", "internetadresse", "internet adresse", "sitio web", "site web",
      "www",        "http",     "domain",          "domainname",       "web"}},
    {Makes::Fill,
     Takes::Text,
     "$NAME$",
     {"name", "full name", "fullname", "your name", "contact name", "contact", "author", "nombre", "nom complet",
      "ihr name"}},
    // Plain words for an address come last: most of them name a site's address, others say more.
    {Makes::Fill,
     Takes::Text,
     "$URL$",
     {"address", "adresse", "direccion", "indirizzo", "site", "sitio", "seite"}},
    {Makes::Leave, Takes::Text, "", {"comment", "comments", "message", "notes"}},
}};

// What a limit of the label is counted in.
constexpr std::string_view kCharacterWords[] = {"characters", "character", "chars", "char",     "zeichen",
                                                "caracteres", "letters",   "signs", "caratteri"};
constexpr std::string_view kWordWords[] = {"words", "word", "worter", "worte", "palabras", "mots", "parole"};
// A limited text whose form and label say nothing of its size: what a directory's description takes.
constexpr int kDefaultCharacters = 1000;

// Latin-1's letters with accents, from U+00C0, as the letters without them ('*' for the signs × and ÷).
constexpr std::string_view kPlainLatin = "aaaaaaaceeeeiiiidnooooo*ouuuuyts"
                                         "aaaaaaaceeeeiiiidnooooo*ouuuuyty";

void addFolded(std::string& word, unsigned codePoint, char original) {
    if (codePoint < 0x80) {
        word += toLowerAscii(original);
    } else if (codePoint == 0xDF) {
        word += "ss";
    } else if (codePoint >= 0xC0 && codePoint <= 0xFF && kPlainLatin[codePoint - 0xC0] != '*') {
        word += kPlainLatin[codePoint - 0xC0];
    } else {
        word += original; // a letter of another script keeps its bytes: see `words`
    }
}

// The words of a name or label, lower case, accents off. Text that is not UTF-8 is read as Latin-1.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    const bool utf8 = isUtf8(text);
    enum class Was { Gap, Small, Capital, Digit } was = Was::Gap;
    const auto part = [&] {
        if (!word.empty()) out.push_back(std::move(word));
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            unsigned codePoint = c;
            size_t length = 1;
            if (utf8) {
                length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                codePoint =
                    length == 2 ? ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) : 0x100;
            }
            if (was == Was::Digit) part();
            if (codePoint > 0xFF)
                word.append(text.substr(i, length));
            else
                addFolded(word, codePoint, text[i]);
            i += length - 1;
            was = Was::Small;
            continue;
        }
        const bool digit = std::isdigit(c) != 0, capital = std::isupper(c) != 0, small = std::islower(c) != 0;
        if (!digit && !capital && !small) {
            part();
            was = Was::Gap;
            continue;
        }
        // "siteURL", "URLTitle", "url2": a new word at a capital after a small letter, at the last capital
        // of a run before a small letter, and between letters and digits.
        const bool nextSmall = i + 1 < text.size() && std::islower(static_cast<unsigned char>(text[i + 1]));
        if ((capital && (was == Was::Small || (was == Was::Capital && nextSmall))) ||
            (digit != (was == Was::Digit) && was != Was::Gap))
            part();
        word += toLowerAscii(static_cast<char>(c));
        was = digit ? Was::Digit : capital ? Was::Capital : Was::Small;
    }
    part();
    return out;
}

// The terms of every row of evidence as words, split once.
const std::vector<std::vector<std::vector<std::string>>>& termWords() {
    static const auto all = [] {
        std::vector<std::vector<std::vector<std::string>>> rows;
        for (const auto& row : kEvidence) {
            auto& terms = rows.emplace_back();
            for (const auto term : row.terms)
                terms.push_back(words(term));
        }
        return rows;
    }();
    return all;
}

// How many words `term` has when they stand in a row in `text`; 0 when they do not.
size_t termLength(const std::vector<std::string>& text, const std::vector<std::string>& term) {
    if (term.empty() || term.size() > text.size()) return 0;
    return std::search(text.begin(), text.end(), term.begin(), term.end()) != text.end() ? term.size() : 0;
}

// The row of evidence that says most of the field among those for its kind, or null.
const Evidence* bestEvidence(const FieldEvidence& field, Takes takes) {
    const std::vector<std::string> name = words(field.name), label = words(field.label);
    const Evidence* best = nullptr;
    size_t bestLength = 0;
    for (size_t r = 0; r < kEvidence.size(); ++r) {
        const Evidence& row = kEvidence[r];
        if (row.takes != takes && row.makes != Makes::Never) continue;
        for (const auto& term : termWords()[r]) {
            const size_t length = std::max(termLength(name, term), termLength(label, term));
            if (length > 0 && row.makes == Makes::Never) return &row;
            if (length > bestLength) {
                best = &row;
                bestLength = length;
            }
        }
    }
    return best;
}

bool isOneOf(std::string_view type, std::initializer_list<std::string_view> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The number the label gives before one of `units` ("max. 250 characters"), or 0.
int labelLimit(const FieldEvidence& field, const std::string_view* unitsBegin, const std::string_view* unitsEnd) {
    const std::vector<std::string> label = words(field.label);
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        int number = 0;
        if (parseInt(label[i], number) && number > 0 && std::find(unitsBegin, unitsEnd, label[i + 1]) != unitsEnd)
            return number;
    }
    return 0;
}

// A limited text's placeholder with the field's limits: its maxlength, else what its label says, else
// kDefaultCharacters; as words a fifth of the characters (a word and its space take about six), so
// the characters limit the text first unless the label names words.
std::string withLimits(std::string_view placeholder, const FieldEvidence& field) {
    int characters = field.maxLength > 0
                         ? field.maxLength
                         : labelLimit(field, std::begin(kCharacterWords), std::end(kCharacterWords));
    if (characters <= 0) characters = kDefaultCharacters;
    int wordCount = labelLimit(field, std::begin(kWordWords), std::end(kWordWords));
    if (wordCount <= 0) wordCount = std::max(1, characters / 5);
    return limitMarker(placeholder, std::to_string(characters), std::to_string(wordCount));
}

} // namespace

bool isTextField(std::string_view type) {
    return isOneOf(type, {"text", "email", "url", "tel", "search", "number", "textarea", ""});
}

bool isHoneypot(const FieldEvidence& field) {
    if (isOneOf(field.type, {"hidden", "submit", "button", "reset", "image"})) return false;
    if (field.hiddenByStyle) return true;
    const Evidence* evidence = bestEvidence(field, Takes::Text);
    return evidence && evidence->makes == Makes::Never;
}

std::string proposedPlaceholder(const FieldEvidence& field) {
    if (isHoneypot(field)) return {};
    if (field.type == "password") return "$PASS$";
    const bool choice = field.type == "select" || field.type == "radio";
    if (!choice && !isTextField(field.type)) return {};
    const Evidence* evidence = bestEvidence(field, choice ? Takes::Choice : Takes::Text);
    if (evidence && evidence->makes != Makes::Fill) return {};
    // A field the page types as an address, e-mail or phone number holds one, whatever its name says.
    if (field.type == "email") return "$EMAIL$";
    if (field.type == "url") return "$URL$";
    if (field.type == "tel") return "$PHONE$";
    if (!evidence) return {};
    if (isLimitPlaceholder(evidence->placeholder)) return withLimits(evidence->placeholder, field);
    return std::string(evidence->placeholder);
}

std::string placeholderOf(std::string_view capturedValue) {
    std::string value = formDecode(capturedValue);
    // A space typed before or after it is no part of it.
    const size_t first = value.find_first_not_of(" \t\r\n");
    value = first == std::string::npos ? std::string()
                                       : value.substr(first, value.find_last_not_of(" \t\r\n") + 1 - first);
    for (const auto& choice : builderValueChoices())
        if (equalsIgnoreCase(value, choice)) return choice;
    // "$DESCCW-250-40$": the plain placeholder, whose limits the person gives again.
    for (const auto& plain : limitPlaceholders()) {
        const std::string_view prefix = std::string_view(plain).substr(0, plain.size() - 1);
        if (value.size() <= prefix.size() + 1 || !equalsIgnoreCase(value.substr(0, prefix.size()), prefix) ||
            value[prefix.size()] != '-' || value.back() != '$')
            continue;
        const std::string limits = value.substr(prefix.size() + 1, value.size() - prefix.size() - 2);
        const size_t dash = limits.find('-');
        const auto digits = [](std::string_view text) {
            return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            });
        };
        if (dash != std::string::npos && digits(std::string_view(limits).substr(0, dash)) &&
            digits(std::string_view(limits).substr(dash + 1)))
            return plain;
    }
    return {};
}

} // namespace lodestar
