/*
 * Reads a "$BODY$" section out of a record and turns it into a request body escaped for one of
 * four content types. take() checks the section, joins its lines into text_ and removes the
 * section from the record. placed() wraps each value in the bytes 01 and 02, form-encoded so that
 * nothing inside can be read as a placeholder. finished() then walks the text, decodes and escapes
 * each wrapped value for the body's kind, and expands "$PAGES$" through pagesForBody().
 */
#include "bodytemplate.h"

#include "core/markers.h"
#include "core/text.h"
#include "formpairs.h"
#include "indexnow.h"
#include "requestbuilder.h"

namespace lodestar {

namespace {

// Around a placed value in a template's text. A template that holds either is refused, so the bytes
// between them are always a value.
constexpr char kValueStart = '\x01';
constexpr char kValueEnd = '\x02';

// Special characters become the entities markupEntity() gives, tab, line feed and carriage return
// become numeric references such as "&#9;", other bytes below 0x20 are dropped, and bytes 0x80 and
// up pass unchanged.
std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        if (const char* entity = markupEntity(ch))
            out += entity;
        else if (ch == '\t' || ch == '\n' || ch == '\r')
            out += "&#" + std::to_string(static_cast<int>(ch)) + ";"; // kept through attribute normalisation
        else if (static_cast<unsigned char>(ch) >= 0x20)
            out += ch; // XML 1.0 has no way to write the other control characters, not even as references
    }
    return out;
}

} // namespace

std::optional<BodyKind> bodyKind(std::string_view contentType) {
    // Only the part before any ";" is compared, so "text/xml; charset=utf-8" trims to "text/xml"
    // and gives Xml; without a ";" find() returns npos and the whole line is used.
    const std::string_view type = trimmed(contentType.substr(0, contentType.find(';')), " \t");
    if (equalsIgnoreCase(type, "application/json")) return BodyKind::Json;
    if (equalsIgnoreCase(type, "text/xml")) return BodyKind::Xml;
    if (equalsIgnoreCase(type, "text/plain")) return BodyKind::Text;
    if (equalsIgnoreCase(type, "application/x-www-form-urlencoded")) return BodyKind::Form;
    return std::nullopt;
}

std::string escapedForBody(BodyKind kind, std::string_view value) {
    switch (kind) {
    case BodyKind::Json: {
        const std::string quoted = jsonString(value);
        // jsonString() returns the value quoted; dropping the first and last characters leaves
        // only the string's content, so "abc" gives abc.
        return quoted.substr(1, quoted.size() - 2);
    }
    case BodyKind::Xml:
        return xmlEscaped(value);
    case BodyKind::Form:
        return formEncode(value);
    case BodyKind::Text:
        break;
    }
    return std::string(value);
}

std::string pagesForBody(BodyKind kind, const std::vector<std::string>& pages) {
    std::string out;
    // An empty list gives "[]" for JSON and an empty string for the other kinds.
    if (kind == BodyKind::Json) {
        out = "[";
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) out += ',';
            appendJsonString(out, pages[i]);
        }
        return out + "]";
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (kind == BodyKind::Xml)
            out.append("<value><string>").append(xmlEscaped(pages[i])).append("</string></value>");
        else
            out.append(i ? "\n" : "").append(pages[i]);
    }
    // A form gets all the pages as one value: they are joined by line feeds first, and the whole
    // text is encoded once, so no page adds a "&".
    return kind == BodyKind::Form ? formEncode(out) : out;
}

std::optional<BodyTemplate> BodyTemplate::take(Lines& record, std::string& error) {
    // The search starts after the block's first five lines, so a data line reading "$BODY$" is not
    // taken for the section.
    const int at = findMarker(record, kBodyMarker, 5);
    if (at < 0) return std::nullopt;
    const int end = findSectionEnd(record, at);
    if (end < 0) {
        error = "the section $BODY$ has no \"$END$\" line";
        return std::nullopt;
    }
    // The "$END$" right after the marker leaves no line for the content type.
    if (end == at + 1) {
        error = "its body has no content type";
        return std::nullopt;
    }
    BodyTemplate body;
    body.contentType_ = record[static_cast<size_t>(at) + 1];
    const auto kind = bodyKind(body.contentType_);
    if (!kind) {
        error = "its body's content type \"" + body.contentType_ +
                "\" is none of application/json, text/xml, text/plain, application/x-www-form-urlencoded";
        return std::nullopt;
    }
    body.kind_ = *kind;
    for (int line = at + 2; line < end; ++line) {
        const std::string& text = record[static_cast<size_t>(line)];
        // The check runs before each line is added, so a template reaching the limit is refused
        // rather than cut short.
        if (body.text_.size() + text.size() >= kBodyTemplateLimit) {
            error = "its body is longer than " + std::to_string(kBodyTemplateLimit) + " bytes";
            return std::nullopt;
        }
        // Lines "a=1" and "b=2" become "a=1\nb=2", or "a=1&b=2" for a form.
        if (line > at + 2) body.text_ += body.kind_ == BodyKind::Form ? '&' : '\n';
        body.text_ += text;
    }
    if (body.text_.find_first_of(std::string{kValueStart, kValueEnd}) != std::string::npos) {
        error = "its body holds a control character (01 or 02)";
        return std::nullopt;
    }
    // The marker, the content type, the body lines and "$END$" all go, so later readers of the
    // record never see the template.
    record.erase(record.begin() + at, record.begin() + end + 1);
    // Another line of that name anywhere (a data line, a text of another section) would be found before the
    // filled body in the record and sent unfilled in its place.
    if (findMarker(record, kBodyMarker, 1) >= 0) {
        error = "it has more than one $BODY$ line";
        return std::nullopt;
    }
    return body;
}

std::string BodyTemplate::placed(std::string_view value, Charset& charset) const {
    // Form-encoded text holds neither "$" nor the two bytes around it.
    std::string out(1, kValueStart);
    // JSON skips the charset conversion, as its text stays UTF-8.
    out += kind_ == BodyKind::Json ? formEncode(value) : formEncode(value, charset);
    out += kValueEnd;
    return out;
}

std::optional<std::string> BodyTemplate::finished(const std::vector<std::string>& pages) const {
    std::string out;
    std::optional<std::string> pageText;
    const auto append = [&](std::string_view piece) {
        if (out.size() + piece.size() > kBodyLimit) return false;
        out.append(piece);
        return true;
    };
    for (size_t at = 0; at < text_.size();) {
        if (text_[at] == kValueStart) {
            // placed() always closes a value with kValueEnd, and take() refuses templates holding
            // either byte, so a matching end is found.
            const size_t end = text_.find(kValueEnd, at);
            if (!append(escapedForBody(kind_, formDecode(std::string_view(text_).substr(at + 1, end - at - 1)))))
                return std::nullopt;
            at = end + 1;
            continue;
        }
        // The page text is built the first time "$PAGES$" is met and reused for any later
        // occurrence.
        if (text_.compare(at, kPagesPlaceholder.size(), kPagesPlaceholder) == 0) {
            if (!pageText) pageText = pagesForBody(kind_, pages);
            if (!append(*pageText)) return std::nullopt;
            at += kPagesPlaceholder.size();
            continue;
        }
        // Plain text runs up to the next value or "$PAGES$"; when neither follows, npos makes
        // substr() take the rest and the loop ends.
        const size_t next = std::min(text_.find(kValueStart, at), text_.find(kPagesPlaceholder, at + 1));
        if (!append(std::string_view(text_).substr(at, next == std::string::npos ? next : next - at)))
            return std::nullopt;
        at = next == std::string::npos ? text_.size() : next;
    }
    return out;
}

} // namespace lodestar
