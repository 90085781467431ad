#include "formharvest.h"

#include "core/error.h"
#include "core/text.h"
#include "html/tagscanner.h"

#include <algorithm>

namespace lodestar {

namespace {

// "&" would start a character reference for the scanner; this stands in for it while it reads.
constexpr std::string_view kAmpersand = "1A7N7D6";
constexpr std::string_view kNameLine = "$NAME$=";

// Puts double quotes around the values of `variant` ("name=" written in one letter case) that the
// page leaves unquoted. A value ends at the last space before the next "=", or at the ">" closing its
// tag when no space comes first: name=foo type=text becomes name="foo" type=text. A value that starts
// with a quote, a space or ">", or whose end cannot be told (the text ends, an "=" or a quote comes
// first, as in a name= inside another attribute's quoted value), is left as the page writes it, so
// no quote ever lands in another value.
std::string quoteNames(const std::string& text, std::string_view variant) {
    std::string out;
    out.reserve(text.size() + 64);
    size_t from = 0;
    for (size_t at = text.find(variant); at != std::string::npos; at = text.find(variant, from)) {
        const size_t value = at + variant.size();
        out.append(text, from, value - from);
        from = value;
        if (value >= text.size()) break;
        const char first = text[value];
        if (first == '"' || first == '\'' || first == ' ' || first == '>') continue;
        size_t close = std::string::npos;
        for (size_t i = value; i < text.size(); ++i) {
            const char c = text[i];
            if (c == ' ') {
                close = i;
            } else if (c == '>') {
                if (close == std::string::npos) close = i;
                break;
            } else if (c == '=' || c == '"' || c == '\'') {
                break;
            }
        }
        if (close == std::string::npos) continue;
        out += '"';
        out.append(text, value, close - value);
        out += '"';
        from = close;
    }
    out.append(text, from);
    return out;
}

// "checked name=cat" is read as "name=cat": the word before the name goes, however often it repeats.
std::string dropWordBeforeName(const std::string& text, std::string_view phrase) {
    constexpr size_t kWord = 8; // "checked " in any of its spellings
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c != phrase.back()) continue;
        while (out.size() >= phrase.size() && std::string_view(out).substr(out.size() - phrase.size()) == phrase)
            out.erase(out.size() - phrase.size(), kWord);
    }
    return out;
}

// The scanner state of the harvest: what the current tag has written (S) and what text is wanted (M).
class FieldListReader : public TagListener {
public:
    Lines fields;
    Lines trace;

    void startTag(const std::string& name, const std::vector<TagAttribute>& attributes) override {
        state_ = kNothing;
        mode_ = kIgnore;
        const bool option = toUpperAscii(name) == "OPTION";
        bool optionValue = false;
        for (const auto& attribute : attributes) {
            if (state_ == kOption) break;
            trace.push_back(attribute.name + "=" + attribute.value);
            const std::string key = toUpperAscii(attribute.name);
            if (option && key == "VALUE" && state_ == kNothing) {
                fields.push_back(attribute.value);
                state_ = kOption;
                mode_ = kLine;
                optionValue = true;
            }
            if (key == "NAME" || key == "CHECKED NAME") {
                if (state_ == kNothing) {
                    fields.push_back(std::string(kNameLine) + attribute.value);
                    state_ = kName;
                }
                if (state_ == kValueFirst) {
                    fields.insert(fields.end() - 1, std::string(kNameLine) + attribute.value);
                    state_ = kNameAndValue;
                }
            }
            if (key == "VALUE" && state_ == kNothing) {
                fields.push_back(attribute.value);
                state_ = kValueFirst;
            } else if (key == "VALUE" && state_ == kName) {
                fields.push_back(attribute.value);
                state_ = kNameAndValue;
            }
            if (key == "TYPE") {
                const std::string type = toUpperAscii(attribute.value);
                if (type == "RADIO" || type == "CHECKBOX") mode_ = kLine;
            }
        }
        // An option without a value attribute (also one that is selected or has a class) is read by its text.
        if (option && !optionValue) {
            state_ = kOption;
            mode_ = kLineAndEmpty;
        }
    }

    void endTag(const std::string& name) override {
        if (toUpperAscii(name) == "OPTION") {
            state_ = kOption;
            mode_ = kIgnore;
        }
    }

    void content(const std::string& text) override {
        if (mode_ == kIgnore) return;
        fields.push_back(text);
        if (mode_ == kLineAndEmpty) fields.emplace_back();
    }

private:
    enum State { kNothing = 0, kName = 1, kNameAndValue = 2, kOption = 3, kValueFirst = 11 };
    enum Mode { kIgnore = 0, kLine = 1, kLineAndEmpty = 2 };
    State state_ = kNothing;
    Mode mode_ = kIgnore;
};

} // namespace

std::string preparePage(std::string_view pageText) {
    std::string text;
    text.reserve(pageText.size());
    forEachLine(pageText, [&](std::string_view line) { text += line; });
    for (const std::string_view variant : {"name=", "NAME=", "Name="})
        text = quoteNames(text, variant);
    for (const std::string_view phrase :
         {"checked name", "Checked name", "Checked Name", "CHECKED name", "CHECKED NAME"})
        text = dropWordBeforeName(text, phrase);
    replaceAll(text, "&", kAmpersand);
    return text;
}

FormHarvest harvestForm(std::string_view pageText, std::string_view attribute, CategorySection section) {
    if (pageText.size() > kPageLimit)
        throw Error("The page source is larger than " + std::to_string(kPageLimit) +
                    " bytes, more than the harvest reads.");
    FormHarvest harvest;
    harvest.prepared = preparePage(pageText);
    FieldListReader reader;
    scanTags(harvest.prepared, reader);
    harvest.fieldList = std::move(reader.fields);
    harvest.trace = std::move(reader.trace);
    for (auto& line : harvest.fieldList)
        replaceAll(line, kAmpersand, "&");
    if (section == CategorySection::None) return harvest;
    PageForms page = readForms(pageText);
    // A select copied from a page, without its form, is harvested all the same.
    page.forms.push_back(std::move(page.outside));
    for (const auto& form : page.forms) {
        const Lines pairs = categoryPairs(form, attribute);
        if (pairs.empty()) continue;
        for (size_t i = 0; i < pairs.size(); i += section == CategorySection::Catf1 ? 2 : 1)
            harvest.categories.push_back(pairs[i]);
        break;
    }
    return harvest;
}

Lines categoryPairs(const PageForm& form, std::string_view name) {
    Lines pairs;
    const auto add = [&](const std::string& value, const std::string& text) {
        pairs.push_back(value);
        pairs.push_back(text.empty() ? value : text);
    };
    if (name.empty()) return pairs; // a field without a name is never sent
    for (const auto& field : form.fields) {
        if (field.name != name) continue;
        if (field.type == "select") {
            for (const auto& option : field.options)
                if (!option.value.empty() && !option.disabled) add(option.value, option.text);
            return pairs;
        }
        if (field.type == "radio" && !field.value.empty()) add(field.value, field.label);
    }
    return pairs;
}

int categoryFieldRow(const std::vector<FieldRow>& rows) {
    for (const std::string_view marker : {"$CATF1$", "$CATF2$"})
        for (size_t i = 0; i < rows.size(); ++i)
            if (equalsIgnoreCase(rows[i].programValue, marker)) return static_cast<int>(i);
    return -1;
}

void appendTrace(Lines& trace, const Lines& more) {
    if (more.size() >= kTraceLimit) {
        trace.assign(more.end() - static_cast<std::ptrdiff_t>(kTraceLimit), more.end());
        return;
    }
    const size_t keep = std::min(trace.size(), kTraceLimit - more.size());
    trace.erase(trace.begin(), trace.end() - static_cast<std::ptrdiff_t>(keep));
    trace.insert(trace.end(), more.begin(), more.end());
}

} // namespace lodestar
