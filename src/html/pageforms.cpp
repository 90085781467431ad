#include "pageforms.h"

#include "core/text.h"
#include "pagescan.h"

#include <cctype>
#include <iterator>
#include <optional>
#include <unordered_map>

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
    FieldOption shown;
    std::string sent() const { return value ? *value : shown.text; }
};

// A style, without white space and in lower case, that moves an element off the page: a left or top
// of minus 100 or more.
bool offPage(const std::string& style) {
    for (const std::string_view side : {"left:-", "top:-"})
        for (size_t at = style.find(side); at != std::string::npos; at = style.find(side, at + 1)) {
            size_t digits = 0;
            while (at + side.size() + digits < style.size() &&
                   std::isdigit(static_cast<unsigned char>(style[at + side.size() + digits])))
                ++digits;
            if (digits >= 3) return true;
        }
    return false;
}

// Whether an element's own attributes hide it and what it holds from people.
bool hidesFromPeople(const std::vector<TagAttribute>& attributes) {
    if (attributeValue(attributes, "hidden")) return true;
    if (const std::string* aria = attributeValue(attributes, "aria-hidden");
        aria && equalsIgnoreCase(*aria, "true"))
        return true;
    const std::string* style = attributeValue(attributes, "style");
    if (!style) return false;
    std::string compact;
    for (char c : *style)
        if (!isHtmlSpace(c)) compact += toLowerAscii(c);
    return compact.find("display:none") != std::string::npos ||
           compact.find("visibility:hidden") != std::string::npos || offPage(compact);
}

int maxLengthOf(const std::vector<TagAttribute>& attributes) {
    int length = 0;
    const std::string* value = attributeValue(attributes, "maxlength");
    return value && parseInt(*value, length) && length > 0 ? length : 0;
}

// Adds a run of text to a label, keeping its first kLabelLimit bytes without splitting a character.
void appendLabel(std::string& label, const std::string& text) {
    if (label.size() >= kLabelLimit) return;
    if (!label.empty()) label += ' ';
    label += text;
    if (label.size() <= kLabelLimit) return;
    size_t end = kLabelLimit;
    while (end > 0 && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80)
        --end;
    label.resize(end);
}

// Keeps the last kLabelLimit bytes of a text from the start of a word (or of a character): the text
// nearest a control names it.
void keepLastWords(std::string& text) {
    if (text.size() <= kLabelLimit) return;
    size_t from = text.size() - kLabelLimit;
    if (const size_t space = text.find(' ', from); space != std::string::npos)
        from = space + 1;
    else
        while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
            ++from;
    text.erase(0, from);
}

// The forms as the scanner reports the page. A form holds the controls the parser finds inside it:
// one left open ends where the parser closes it (at the end of the element around it, or at the next
// form). The text of an option or a textarea is gathered until its element ends. The text around the
// controls names them (FormField::label).
class FormsReader : public TagListener {
public:
    PageForms page;
    const std::string& charset() const { return page.charset; }

    void startTag(const std::string& name, const std::vector<TagAttribute>& attributes) override {
        noteCharset(page.charset, name, attributes);
        open_.push_back({name, hidesFromPeople(attributes)});
        if (open_.back().hides) ++hidden_;
        if (name == "script" || name == "style") ++script_;
        if (name == "label") {
            label_ = OpenLabel{};
            if (const std::string* target = attributeValue(attributes, "for")) label_->target = *target;
        }
        if (name == "form") {
            endForm(); // the parser may open a form inside another's select or textarea
            form_ = page.forms.size();
            PageForm& form = page.forms.emplace_back();
            form.action = attributeOr(attributes, "action", "");
            form.method = toLowerAscii(attributeOr(attributes, "method", "get"));
            before_.clear();
            return;
        }
        if (name == "option") {
            endOption();
            if (!select_) return;
            option_ = Option{};
            if (const std::string* value = attributeValue(attributes, "value")) option_->value = *value;
            option_->shown.selected = attributeValue(attributes, "selected") != nullptr;
            option_->shown.disabled = attributeValue(attributes, "disabled") != nullptr;
            return;
        }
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
        } else if (name == "label") {
            endLabel();
        }
        // The scanner reports elements well nested, the ones it implies included.
        for (auto open = open_.rbegin(); open != open_.rend(); ++open) {
            if (open->name != name) continue;
            for (auto gone = open_.rbegin(); gone != open + 1; ++gone)
                closed(gone->name, gone->hides);
            open_.erase(std::prev(open.base()), open_.end());
            break;
        }
    }

    void content(const std::string& text) override {
        if (script_ > 0) return;
        if (option_) append(option_->shown.text, text);
        if (textarea_) append(fields()[*textarea_].value, text);
        if (option_ || textarea_ || select_) return;
        if (label_) appendLabel(label_->text, text);
        if (after_) {
            // The words after a check box or radio button are its own, not the next control's.
            appendLabel(fieldAt(*after_).label, text);
            after_.reset();
            return;
        }
        append(before_, text);
        keepLastWords(before_);
    }

    // Gives the fields the text of the labels that name them by id, wherever the label stands.
    void nameByLabels() {
        const auto name = [&](PageForm& form) {
            for (auto& field : form.fields)
                if (const auto label = labelsFor_.find(field.id); !field.id.empty() && label != labelsFor_.end())
                    field.label = label->second;
        };
        for (auto& form : page.forms)
            name(form);
        name(page.outside);
    }

private:
    struct Open {
        std::string name;
        bool hides = false;
    };
    static constexpr size_t kOutside = static_cast<size_t>(-1);
    struct FieldAt {
        size_t form = 0; // or kOutside
        size_t field = 0;
    };
    struct OpenLabel {
        std::string target; // its for attribute
        std::string text;
        std::optional<FieldAt> field; // the control inside it
    };

    std::optional<size_t> form_;   // the form being read
    std::optional<size_t> select_; // its field of the select being read
    std::optional<size_t> textarea_;
    std::optional<Option> option_;
    std::vector<Option> options_;
    std::vector<Open> open_;       // the elements open around the scan
    int hidden_ = 0;               // how many of them hide what they hold
    int script_ = 0;               // how many of them are scripts or styles, which hold no text
    std::string before_;           // the text since the last control
    std::optional<FieldAt> after_; // a check box or radio button waiting for the words after it
    std::optional<OpenLabel> label_;
    std::unordered_map<std::string, std::string> labelsFor_; // a label's for and its text; the first counts

    static void append(std::string& to, const std::string& text) {
        if (!to.empty()) to += ' ';
        to += text;
    }

    void closed(const std::string& name, bool hides) {
        if (hides && hidden_ > 0) --hidden_;
        if ((name == "script" || name == "style") && script_ > 0) --script_;
    }

    // The fields of the form being read, or of none.
    std::vector<FormField>& fields() { return form_ ? page.forms[*form_].fields : page.outside.fields; }
    FormField& fieldAt(const FieldAt& at) {
        return (at.form == kOutside ? page.outside : page.forms[at.form]).fields[at.field];
    }

    size_t add(const std::vector<TagAttribute>& attributes, std::string type) {
        FormField& field = fields().emplace_back();
        field.name = attributeOr(attributes, "name", "");
        field.id = attributeOr(attributes, "id", "");
        field.type = std::move(type);
        field.maxLength = maxLengthOf(attributes);
        field.hiddenByStyle = hidden_ > 0;
        const FieldAt at{form_.value_or(kOutside), fields().size() - 1};
        after_.reset();
        if (label_ && !label_->field && (label_->target.empty() || label_->target == field.id)) {
            label_->field = at;
        } else if (field.type == "checkbox" || field.type == "radio") {
            after_ = at;
        } else {
            field.label = before_;
        }
        before_.clear();
        return at.field;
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

    void endLabel() {
        if (!label_) return;
        if (label_->field) fieldAt(*label_->field).label = label_->text;
        if (!label_->target.empty()) labelsFor_.emplace(label_->target, label_->text);
        label_.reset();
    }

    void endOption() {
        if (option_) {
            option_->shown.value = option_->sent();
            options_.push_back(std::move(*option_));
        }
        option_.reset();
    }

    void endForm() {
        endSelect();
        textarea_.reset();
        after_.reset();
        form_.reset();
    }

    // A select sends its last selected option, else its first.
    void endSelect() {
        endOption();
        if (!select_) return;
        FormField& select = fields()[*select_];
        const Option* sent = options_.empty() ? nullptr : &options_.front();
        for (const auto& option : options_) {
            if (option.shown.selected) sent = &option;
            select.options.push_back(option.shown);
        }
        if (sent) select.value = sent->sent();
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
    FormsReader reader = scanPage<FormsReader>(page);
    reader.nameByLabels();
    return std::move(reader.page);
}

bool hasPasswordField(std::string_view page) {
    checkPageSize(page);
    if (findIgnoringCase(page, "password") == std::string_view::npos) return false;
    PasswordFinder finder;
    scanTags(page, finder);
    return finder.found;
}

} // namespace lodestar
