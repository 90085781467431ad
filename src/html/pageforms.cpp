#include "pageforms.h"

#include "core/text.h"
#include "pagescan.h"

#include <optional>

namespace lodestar {

namespace {

std::string attributeOr(const std::vector<TagAttribute>& attributes, std::string_view name,
                        std::string_view otherwise) {
    const std::string* value = attributeValue(attributes, name);
    return value && !value->empty() ? *value : std::string(otherwise);
}

// One option of the select being read: what it sends and whether the page selects it.
struct Option {
    std::optional<std::string> value; // its value attribute; else its text is sent
    std::string text;
    bool selected = false;
    std::string sent() const { return value ? *value : text; }
};

// The forms as the scanner reports the page. A form holds the controls the parser finds inside it:
// one left open ends where the parser closes it (at the end of the element around it, or at the next
// form). The text of an option or a textarea is gathered until its element ends.
class FormsReader : public TagListener {
public:
    PageForms page;
    const std::string& charset() const { return page.charset; }

    void startTag(const std::string& name, const std::vector<TagAttribute>& attributes) override {
        noteCharset(page.charset, name, attributes);
        if (name == "form") {
            endForm(); // the parser may open a form inside another's select or textarea
            form_ = page.forms.size();
            PageForm& form = page.forms.emplace_back();
            form.action = attributeOr(attributes, "action", "");
            form.method = toLowerAscii(attributeOr(attributes, "method", "get"));
            return;
        }
        if (name == "option") {
            endOption();
            if (!select_) return;
            option_ = Option{};
            if (const std::string* value = attributeValue(attributes, "value")) option_->value = *value;
            option_->selected = attributeValue(attributes, "selected") != nullptr;
            return;
        }
        if (!form_) return;
        if (name == "input") {
            addInput(attributes);
        } else if (name == "button") {
            const size_t button = add(attributes, toLowerAscii(attributeOr(attributes, "type", "submit")));
            fields()[button].value = attributeOr(attributes, "value", "");
        } else if (name == "select") {
            select_ = add(attributes, "select");
            options_.clear();
        } else if (name == "textarea") {
            textarea_ = add(attributes, "textarea");
        }
    }

    void endTag(const std::string& name) override {
        if (name == "option") {
            endOption();
        } else if (name == "select") {
            endSelect();
        } else if (name == "textarea") {
            textarea_.reset();
        } else if (name == "form") {
            endForm();
        }
    }

    void content(const std::string& text) override {
        if (option_) append(option_->text, text);
        if (textarea_) append(fields()[*textarea_].value, text);
    }

private:
    std::optional<size_t> form_;   // the form being read
    std::optional<size_t> select_; // its field of the select being read
    std::optional<size_t> textarea_;
    std::optional<Option> option_;
    std::vector<Option> options_;

    static void append(std::string& to, const std::string& text) {
        if (!to.empty()) to += ' ';
        to += text;
    }

    std::vector<FormField>& fields() { return page.forms[*form_].fields; }

    size_t add(const std::vector<TagAttribute>& attributes, std::string type) {
        FormField& field = fields().emplace_back();
        field.name = attributeOr(attributes, "name", "");
        field.type = std::move(type);
        return fields().size() - 1;
    }

    void addInput(const std::vector<TagAttribute>& attributes) {
        const std::string type = toLowerAscii(attributeOr(attributes, "type", "text"));
        FormField& field = fields()[add(attributes, type)];
        const bool tick = type == "checkbox" || type == "radio";
        const std::string* value = attributeValue(attributes, "value");
        // A ticked box without a value is sent as "on".
        field.value = value ? *value : tick ? "on" : "";
        field.checked = tick && attributeValue(attributes, "checked") != nullptr;
    }

    void endOption() {
        if (option_) options_.push_back(std::move(*option_));
        option_.reset();
    }

    void endForm() {
        endSelect();
        textarea_.reset();
        form_.reset();
    }

    // A select sends its last selected option, else its first.
    void endSelect() {
        endOption();
        if (!select_) return;
        const Option* sent = options_.empty() ? nullptr : &options_.front();
        for (const auto& option : options_)
            if (option.selected) sent = &option;
        if (sent) fields()[*select_].value = sent->sent();
        select_.reset();
        options_.clear();
    }
};

bool isPasswordInput(const std::string& tag, const std::vector<TagAttribute>& attributes) {
    const std::string* type = attributeValue(attributes, "type");
    return tag == "input" && type && equalsIgnoreCase(*type, "password");
}

class PasswordFinder : public TagListener {
public:
    bool found = false;
    void startTag(const std::string& name, const std::vector<TagAttribute>& attributes) override {
        found = found || isPasswordInput(name, attributes);
    }
    void endTag(const std::string&) override {}
    void content(const std::string&) override {}
};

} // namespace

bool PageForm::hasPassword() const {
    for (const auto& f : fields)
        if (f.type == "password") return true;
    return false;
}

const FormField* PageForm::field(std::string_view name) const {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

PageForms readForms(std::string_view page) {
    return scanPage<FormsReader>(page).page;
}

bool hasPasswordField(std::string_view page) {
    checkPageSize(page);
    if (findIgnoringCase(page, "password") == std::string_view::npos) return false;
    PasswordFinder finder;
    scanTags(page, finder);
    return finder.found;
}

} // namespace lodestar
