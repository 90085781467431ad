/*
 * Produces a plain engine database as lines. They begin with a list of engine names ended by a
 * marker, then an empty manual section, then the category-site list, then a version section. One
 * block per engine follows, opened by "$name$" and closed by "$name$END$". engineName gives every
 * index one name, shared by the list, the category-site list and the block markers.
 */
#include "generated_db.h"

namespace lodestar::bench {

// For example, 0 gives "directory0 LINKS", 1 gives "Search1 Web" and 3 gives "Search3 LINKS".
std::string engineName(int i) {
    // Mixed case, so lookups must fold letters.
    return (i % 2 ? "Search" : "directory") + std::to_string(i) + (i % 3 ? " Web" : " LINKS");
}

Lines generatedDatabase(int engines, const std::string& actionBase, bool getOnly) {
    Lines lines;
    for (int i = 0; i < engines; ++i)
        lines.push_back(engineName(i));
    lines.insert(lines.end(), {"$END$", "$MANUAL$", "$END$", "$CAT SITES$"});
    // Indexes 0, 10, 20 and so on, the same engines that get their own category list at catSite
    // below.
    for (int i = 0; i < engines; i += 10)
        lines.push_back(engineName(i));
    lines.insert(lines.end(), {"$END$", "$VERSION$", "2026.12.12", "1.1.0.3"});
    for (int i = 0; i < engines; ++i) {
        const std::string name = engineName(i);
        const std::string host = "http://www.engine" + std::to_string(i) + ".example.com";
        lines.push_back("$" + name + "$");
        lines.push_back(host + "/");
        lines.push_back(host + "/addurl.html");
        lines.push_back(actionBase.empty() ? host + "/cgi-bin/submit.cgi" : actionBase + "/e" + std::to_string(i));
        const bool catSite = i % 10 == 0;
        lines.push_back("url=$URL$&title=$URLTITLE$&email=$EMAIL$&name=$NAME$&desc=$DESCCW-250-40$&keys=$KEYF1CW-"
                        "100-12$&country=$COUNTRYF1$" +
                        std::string(catSite ? "&cat=$CATF1$" : "") + "&lang=en&submit=Add+URL");
        if (catSite)
            lines.insert(lines.end(),
                         {"$CATF1$", "Arts", "Business and Economy", "Computers and Internet", "Entertainment",
                          "Health", "Recreation and Sports", "Science", "Regional", "Shopping",
                          "Society and Culture", "Travel", "News and Media", "Reference", "$END$"});
        lines.insert(lines.end(), {"$TITLEC$", "60", "$KEYC$", "100", "$KEYW$", "12", "$DAY$", "30"});
        lines.insert(lines.end(), {"$CATEGORY$", "Business", "Business=>Banking", "Business=>Consultants", "Business=>Finance",
                                   "Computers=>Internet", "Computers=>Software", "Communications=>Advertising",
                                   "Consumer=>Books and Magazines", "Technology=>Engineering", "Travel=>Hotels",
                                   "$END$"});
        lines.insert(lines.end(), {"$COUNTRYF1$", "US   United States", "us", "CA   Canada", "ca",
                                   "UK   United Kingdom", "uk", "$END$"});
        lines.insert(lines.end(), {"$STCO$", "CA", "NY", "TX", "WA", "$END$", "$CCO$", "DE   Germany",
                                   "US   United States", "$END$", "$TYPE$", "Business", "$LAN$", "English"});
        // Odd engines get the POST marker unless getOnly is set; even engines always get GET.
        lines.insert(lines.end(), {"$REF$", host + "/help/", i % 2 && !getOnly ? "$POST$" : "$GET$"});
        lines.push_back("$" + name + "$END$");
    }
    return lines;
}

} // namespace lodestar::bench
