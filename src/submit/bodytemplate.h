#pragma once
// An engine's body template ($BODY$): the body of a POST written out in the block, for engines that
// take JSON, XML or plain text rather than a form. Each value put into it is escaped for its content
// type, and "$PAGES$" stands for the site's changed pages.
#include "core/lines.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

class Charset;

// The marker of the section in a block: the content type, the body's lines, "$END$". In a request
// record the same marker heads the filled body: the content type, then the body as one line (escaped
// as data/projectfile.h escapes a line of user text), then "$END$".
inline constexpr std::string_view kBodyMarker = "$BODY$";
// Stands for the pages, the site's address first, in a body template only.
inline constexpr std::string_view kPagesPlaceholder = "$PAGES$";
// The most text a template may hold, and the most a filled body may grow to.
inline constexpr size_t kBodyTemplateLimit = 64 * 1024;
inline constexpr size_t kBodyLimit = 32 * 1024 * 1024;

enum class BodyKind { Json, Xml, Text, Form };

// The kind of a content type line ("application/json", "text/xml; charset=utf-8", letter case aside),
// or none for a type the program cannot escape for.
std::optional<BodyKind> bodyKind(std::string_view contentType);

// A value as it stands in a body of that kind: a JSON string's content, XML character data, form-encoded,
// or as it is in plain text.
std::string escapedForBody(BodyKind kind, std::string_view value);

// The pages as "$PAGES$" puts them: a JSON array of strings, one <value><string> for each, one line each,
// or the lines form-encoded as one value.
std::string pagesForBody(BodyKind kind, const std::vector<std::string>& pages);

class BodyTemplate {
public:
    // Takes the block's "$BODY$" section out of `record` (looked for after its first five lines, so the
    // body's lines are read as no rule). None when there is none; `error` says why one cannot be used.
    static std::optional<BodyTemplate> take(Lines& record, std::string& error);

    const std::string& contentType() const { return contentType_; }
    BodyKind kind() const { return kind_; }
    // The template's lines as one text: joined by line feeds, a form's by "&". Placeholders are filled
    // into it as into a data line, each value given by placed().
    std::string& text() { return text_; }
    bool holds(std::string_view placeholder) const { return text_.find(placeholder) != std::string::npos; }

    // What a placeholder's value is replaced by in text(): form-encoded (after the conversion to the
    // engine's character set, except in JSON, which is UTF-8) between two bytes no template holds, so no
    // value is ever read as a placeholder and finished() knows what to escape.
    std::string placed(std::string_view value, Charset& charset) const;

    // The body to send: every placed value escaped for the content type, "$PAGES$" as pagesForBody().
    // None when it would be larger than kBodyLimit.
    std::optional<std::string> finished(const std::vector<std::string>& pages) const;

private:
    std::string contentType_;
    BodyKind kind_ = BodyKind::Text;
    std::string text_;
};

} // namespace lodestar
