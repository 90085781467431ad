// The Engine Builder learning an engine from a submit page without sending it: the page, the same page
// loaded again and the server's Content-Type; the form learned, put into an editor and written as a block.
#include "builder/blockmapping.h"
#include "builder/formlearning.h"
#include "core/error.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

#include <algorithm>

using namespace lodestar;

LODESTAR_FUZZ_TARGET(form_learning) {
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), 3);
    LearnedForm form;
    try {
        form = learnForm(parts[0], "http://dir.example/add/", parts[1], std::nullopt, parts[2]);
    } catch (const Error&) {
        return 0; // no form, or a page beyond the limit
    }
    fuzz::require(form.method.empty() || form.method == "GET" || form.method == "POST",
                  "a method that is neither GET nor POST");
    fuzz::require(!form.method.empty() || form.login, "neither a form nor a login learned");
    for (const auto& field : form.fields) {
        fuzz::require(!field.row.serverValue.empty(), "a row without a name");
        fuzz::require(field.row.serverValue.find_first_of("&= ") == std::string::npos,
                      "a name that would part the data line");
        fuzz::require(!field.proposed || !field.row.programValue.empty(), "an empty proposal");
    }
    fuzz::require(form.categoryPairs.size() % 2 == 0, "a category without its text");
    fuzz::require(form.categoryField.empty() == form.categoryPairs.empty(), "categories without their field");
    fuzz::require(form.charset.find_first_of("\r\n") == std::string::npos, "a charset of more than one line");

    EngineEditor editor;
    editor.engineName = "Learned";
    applyLearnedForm(form, editor);
    const Lines block = blockFromEditor(editor);
    fuzz::require(block.size() >= 6 && block[4] == dataLineFromRows(editor.rows), "the data line is not line 4");
    if (!form.categoryField.empty()) {
        const std::string marker = categorySectionMarker(editor);
        fuzz::require(marker == categoryMarker(form.categoryPairs), "the categories under another section");
    }
    return 0;
}
