/*
 * Provides fixed lists for profile choices: language names, countries written as a code plus a
 * name, and a two-level table of general categories with their subcategories. Each list is a
 * function-local static, built on first call and handed out by const reference, so every caller
 * shares one copy, and C++11 makes that first construction thread-safe. The category table has two
 * further views derived from it. generalCategoryNodes flattens it into one vector whose children
 * point to their parent by index, and autoPickEntries flattens it into plain strings with a
 * separator between groups. Both read generalCategories(), so an edit to that table reaches every
 * view.
 */
#include "catalogs.h"

namespace lodestar {

// The vector is built once; the returned reference stays valid for the rest of the run, and
// callers never get a copy unless they make one.
const std::vector<std::string>& languages()
{
    // A function-local static is constructed on the first call only; later calls skip this
    // initializer.
    static const std::vector<std::string> list{
        "Abkhazian", "Afan", "Afar", "Afrikaans", "Albanian", "Amharic",
        "Arabic", "Armenian", "Assamese", "Aymara", "Azerbaijani", "Bashkir",
        "Basque", "Bengali", "Bhutani", "Bihari", "Bislama", "Breton",
        "Bulgarian", "Burmese", "Byelorussian", "Cambodian", "Catalan", "Chinese",
        "Corsican", "Croatian", "Czech", "Danish", "Dutch", "English",
        "Esperanto", "Estonian", "Faroese", "Fiji", "Finnish", "French",
        "Frisian", "Galician", "Georgian", "German", "Greek", "Greenlandic",
        "Guarani", "Gujarati", "Hausa", "Hebrew", "Hindi", "Hungarian",
        "Icelandic", "Indonesian", "Interlingua", "Interlingue", "Inupiak", "Irish",
        "Italian", "Japanese", "Javanese", "Kannada", "Kashmiri", "Kazakh",
        "Kinyarwanda", "Kirghiz", "Kurundi", "Korean", "Kurdish", "Laothian",
        "Latin", "Latvian", "Lingala", "Lithuanian", "Macedonian", "Malagasy",
        "Malay", "Malayalam", "Maltese", "Maori", "Marathi", "Moldavian",
        "Mongolian", "Nauru", "Nepali", "Norwegian", "Occitan", "Oriya",
        "Pashto", "Persian", "Polish", "Portuguese", "Punjabi", "Quechua",
        "Rhaeto-romance", "Romanian", "Russian", "Samoan", "Sangho", "Sanskrit",
        "Scots gaelic", "Serbian", "Serbo-croatian", "Sesotho", "Setswana", "Shona",
        "Sindhi", "Singhalese", "Siswati", "Slovak", "Slovenian", "Somali",
        "Spanish", "Sundanese", "Swahili", "Swedish", "Tagalog", "Tajik",
        "Tamil", "Tatar", "Telugu", "Thai", "Tibetan", "Tigrinya",
        "Tonga", "Tsonga", "Turkish", "Turkmen", "Twi", "Ukrainian",
        "Urdu", "Uzbek", "Vietnamese", "Volapuk", "Welsh", "Wolof",
        "Xhosa", "Yiddish", "Yoruba", "Zulu",
    };
    // Returned by const reference, so callers cannot change the shared list.
    return list;
}

// Each entry is a two-letter code, three spaces, then the name, so in "DE   Germany" the code is
// the first two characters and the name starts at offset 5.
const std::vector<std::string>& countries()
{
    // Built on first call like languages(); the entries are kept exactly as written, with code and
    // name in one string.
    static const std::vector<std::string> list{
        "AF   Afghanistan", "AD   Andorra", "AG   Antigua and Barbuda", "AI   Anguilla",
        "AL   Albania", "AM   Armenia", "AN   Netherland Antilles", "AO   Angola",
        "AQ   Antarctica", "AR   Argentina", "AS   American Samoa", "AT   Austria",
        "AU   Australia", "AW   Aruba", "AZ   Azerbaidjan", "BA   Bosnia-Herzegovina",
        "BB   Barbados", "BD   Banglades", "BE   Belgium", "BF   Burkina Faso",
        "BG   Bulgaria", "BH   Bahrain", "BI   Burundi", "BJ   Benin",
        "BM   Bermuda", "BN   Brunei Darussalam", "BO   Bolivia", "BR   Brazil",
        "BS   Bahamas", "BT   Buthan", "BV   Bouvet Island", "BW   Botswana",
        "BY   Belarus", "BZ   Belize", "CA   Canada", "CC   Cocos Islands",
        "CF   Central African Republic", "CG   Congo", "CH   Switzerland", "CI   Ivory Coast",
        "CK   Cook Islands", "CL   Chile", "CM   Cameroon", "CN   China",
        "CO   Colombia", "CR   Costa Rica", "CS   Czechoslovakia", "CU   Cuba",
        "CV   Cape Verde", "CX   Christmas Island", "CY   Cyprus", "CZ   Czech Republic",
        "DE   Germany", "DJ   Djibouti", "DK   Denmark", "DM   Dominica",
        "DO   Dominican Republic", "DZ   Algeria", "EC   Ecuador", "EE   Estonia",
        "EG   Egypt", "EH   Western Sahara", "ES   Spain", "ET   Ethiopia",
        "FI   Finland", "FJ   Fiji", "FK   Falkland Islands", "FM   Micronesia",
        "FO   Faroe Islands", "FR   France", "FX   France (European Territory)", "GA   Gabon",
        "GB   Great Britain", "GD   Grenada", "GE   Georgia", "GH   Ghana",
        "GI   Gibraltar", "GL   Greenland", "GP   Guadeloupe", "GQ   Equatorial Guinea",
        "GF   Guyana", "GM   Gambia", "GN   Guinea", "GR   Greece",
        "GT   Guatemala", "GU   Guam", "GW   Guinea Bissau", "GY   Guyana",
        "HK   Hong Kong", "HM   Heard and McDonald Islands", "HN   Honduras", "HR   Croatia",
        "HT   Haiti", "HU   Hungary", "ID   Indonesia", "IE   Ireland",
        "IL   Israel", "IN   India", "IO   British Indian Ocean Territory", "IQ   Iraq",
        "IR   Iran", "IS   Iceland", "IT   Italy", "JM   Jamaica",
        "JO   Jordan", "JP   Japan", "KE   Kenya", "KG   Kirgistan",
        "KH   Cambodia", "KI   Kiribati", "KM   Comoros", "KN   Saint Kitts Nevis Anguilla",
        "KP   North Korea", "KR   South Korea", "KW   Kuwait", "KY   Cayman Islands",
        "KZ   Kazachstan", "LA   Laos", "LB   Lebanon", "LC   Saint Lucia",
        "LI   Liechtenstein", "LK   Sri Lanka", "LR   Liberia", "LS   Lesotho",
        "LT   Lithuania", "LU   Luxembourg", "LV   Latvia", "LY   Libya",
        "MA   Morocco", "MC   Monaco", "MD   Moldavia", "MG   Madagascar",
        "MH   Marshall Islands", "ML   Mali", "MM   Myanmar", "MN   Mongolia",
        "MO   Macau", "MP   Northern Mariana Islands", "MQ   Martinique", "MR   Mauritania",
        "MS   Montserrat", "MT   Malta", "MU   Mauritius", "MV   Maldives",
        "MW   Malawi", "MX   Mexico", "MY   Malaysia", "MZ   Mozambique",
        "NA   Namibia", "NC   New Caledonia", "NE   Niger", "NF   Norfolk Island",
        "NG   Nigeria", "NI   Nicaragua", "NL   Netherlands", "NO   Norway",
        "NP   Nepal", "NR   Nauru", "NT   Neutral Zone", "NU   Niue",
        "NZ   New Zealand", "OM   Oman", "PA   Panama", "PE   Peru",
        "PF   Polynesia", "PG   Papua New", "PH   Philippines", "PK   Pakistan",
        "PL   Poland", "PM   Saint Pierre and Miquelon", "PN   Pitcairn", "PT   Portugal",
        "PR   Puerto Rico", "PW   Palau", "PY   Paraguay", "QA   Qatar",
        "RE   Reunion", "RO   Romania", "RU   Russian Federation", "RW   Rwanda",
        "SA   Saudi Arabia", "SB   Solomon Islands", "SC   Seychelles", "SD   Sudan",
        "SE   Sweden", "SG   Singapore", "SH   Saint Helena", "SI   Slovenia",
        "SJ   Svalbard and Jan Mayen Islands", "SK   Slovak Republic", "SL   Sierra Leone", "SM   San Marino",
        "SN   Senegal", "SO   Somalia", "SR   Suriname", "ST   Saint Tome and Principe",
        "SU   Soviet Union", "SV   El Salvador", "SY   Syria", "SZ   Swaziland",
        "TC   Turks and Caicos Islands", "TD   Chad", "TF   French Southern Territory", "TG   Togo",
        "TH   Thailand", "TJ   Tadjikistan", "TK   Tokelau", "TM   Turkmenistan",
        "TN   Tunisia", "TO   Tonga", "TP   East Timor", "TR   Turkey",
        "TT   Trinidad and Tobago", "TV   Tuvalu", "TW   Taiwan", "TZ   Tanzania",
        "UA   Ukraine", "UG   Uganda", "AE   United Arab Emirates", "UK   United Kingdom",
        "UM   US Minor Outlying Islands", "US   United States", "UY   Uruguay", "UZ   Uzbekistan",
        "VA   Vatican City State", "VC   Saint Vincent and Grenadines", "VE   Venezuela", "VG   Virgin Islands (British)",
        "VI   Virgin Islands (US)", "VN   Vietnam", "VU   Vanuatu", "WF   Wallis and Futuna Islands",
        "WS   Samoa", "YE   Yemen", "YU   Yugoslavia", "ZA   South Africa",
        "ZM   Zambia", "ZR   Zaire", "ZW   Zimbabwe",
    };
    // Returned by const reference to the one static vector.
    return list;
}

// Each entry pairs a top-level name with its children. A category with no children, such as
// "Government", still yields a parent node in generalCategoryNodes and a lone name in
// autoPickEntries. A child text such as "Consultants" or "Services" appears under several parents,
// so a child is told apart by its parent as well as its text.
const std::vector<GeneralCategory>& generalCategories()
{
    // The order of this table fixes the order and indices in both flattened views, so inserting a
    // category shifts every later node index.
    static const std::vector<GeneralCategory> table{
        {"Business", {"Accounting", "Banking", "Consultants", "Employment", "Finance", "Insurance", "Legal", "Mail Order", "MLM", "Services", "Stock Market", "Supplies", "Travel"}},
        {"Communications", {"Advertising", "Consultants", "Media", "Public Relations", "Publishers", "Services", "Telecommunications"}},
        {"Computers", {"Consultants", "Hardware", "Internet", "Multimedia", "Services", "Software", "Supplies", "Training"}},
        {"Consumer", {"Anitques", "Appliances", "Art", "Books and Magazines", "Children", "Clothing", "Electronics", "Environmental", "Flowers and Gardening", "Food and Beverage", "Furniture", "Goods", "Health Care", "Household", "Insurance", "Mail Order", "Music", "Pets", "Services"}},
        {"Education", {"Adult", "College", "Consultants", "Distance", "Preschool", "Supplies", "Vocational"}},
        {"Entertainment", {"Art", "Consultants", "Events", "Games", "Literature", "Movies", "Museums", "Music", "Outdoors", "Recreation", "Restaurants", "Services", "Sports", "Theatre"}},
        {"Government", {}},
        {"Manufacturing", {"Agriculture", "Chemical", "Construction", "Electronic", "Fishing", "Food", "Forestry", "Furniture", "Instruments", "Machinery", "Metals", "Mining", "Oil and Gas", "Paper", "Pharmaceutical", "Printing", "Textile"}},
        {"Medical", {"Clinics", "Dental", "Hospitals", "Insurance", "Laboratories", "Nursing", "Research", "Supplies", "Veterinary", "Vision"}},
        {"Miscellaneous", {}},
        {"News", {}},
        {"Personal", {}},
        {"Publishing", {}},
        {"Real Estate", {"Agents", "Architecture", "Commercial", "Construction", "Housing", "Maintenance and Repair", "Mortgages", "Rentals", "Residential", "Services"}},
        {"Religion", {}},
        {"Technical Publishing", {}},
        {"Technology", {"Consultants", "Engineering", "Research", "Science", "Services"}},
        {"Travel", {"Airlines", "Associations", "Car Rentals", "Cruises and Excursions", "Hotels", "Publications", "Restaurants", "Travel Agents"}},
        {"Transportation", {"Airline", "Automobile", "Boats", "Bus", "Insurance", "Motorcycles", "Services", "Shipping", "Supplies", "Trains", "Trucks"}},
    };
    // Returned by const reference; both flattening functions read through this call.
    return table;
}

// Flattens the table parent-first: each category is followed at once by its children, and each
// child holds its parent's index in the same vector. Business lands at 0 with its 13 children at
// 1–13 pointing to 0, so Communications lands at 14.
const std::vector<CategoryNode>& generalCategoryNodes()
{
    // The lambda runs once, when the static is first initialized, so the flattening is not
    // repeated on later calls.
    static const std::vector<CategoryNode> nodes = [] {
        std::vector<CategoryNode> flat;
        for (const auto& category : generalCategories()) {
            // Taken before the push, so it is exactly the index at which the parent is about to
            // land.
            const int parent = static_cast<int>(flat.size());
            // A parent of -1 marks a top-level category.
            flat.push_back({category.name, -1});
            for (const auto& child : category.children)
                flat.push_back({child, parent});
        }
        // A category with no children adds only its own node, so the next category follows
        // directly after it.
        return flat;
    }();
    return nodes;
}

// Unlike the other lists, this is rebuilt and returned by value on every call. The layout is a
// category name, then its children, then "::::::" before the next category, for example
// "Business", its 13 children, "::::::", "Communications".
std::vector<std::string> autoPickEntries()
{
    std::vector<std::string> entries;
    for (const auto& category : generalCategories()) {
        // Every pass pushes at least the category name, so entries is empty only before the first
        // category. The separator therefore falls between groups, never first or last.
        if (!entries.empty())
            entries.emplace_back("::::::");
        entries.push_back(category.name);
        // The children are copied in table order right after their category's name.
        entries.insert(entries.end(), category.children.begin(), category.children.end());
    }
    // Callers own the returned vector and may change it without touching the shared table.
    return entries;
}

} // namespace lodestar
