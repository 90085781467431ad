#pragma once
#include "core/lines.h"
#include "engineeditor.h"
#include "html/pageforms.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lodestar {

// Which section the harvested categories are for: one line per category ("$CATF1$"), value and text
// pairs ("$CATF2$"), or none, when nothing is copied.
enum class CategorySection { None, Catf1, Catf2 };

// The harvest of a submit page: what its form holds and the category field's options.
struct FormHarvest {
    // The page as handed to the tag scanner: one line, unquoted names quoted, every "&" stood in for.
    std::string prepared;
    // The form's fields and options: "$NAME$=" + name, values, option texts (see harvestForm).
    Lines fieldList;
    // The categories of the category field, for the harvest box.
    Lines categories;
    // "name=value" of every attribute the scan looked at, in order.
    Lines trace;
};

// The categories a form offers in its field named `name` (as the page writes it): the options of the
// select of that name, or the radio buttons of that name, each as two lines, the value the form sends
// (its value, else its text) and its text as shown, both with character references decoded. An option
// or radio button that sends nothing, or a disabled option (a "Choose one"), is none. Unnamed inputs, buttons and
// anchors are never categories. Empty when the form has no such select or radio button.
Lines categoryPairs(const PageForm& form, std::string_view name);

// Reads the page's form with the tag scanner and copies the categories of the field named `attribute`
// for `section`: under "$CATF2$" the pairs of categoryPairs from the first form that has such a field
// (else from the controls outside every form), under "$CATF1$" the first line of each. The field list
// holds, for the usual elements:
//   an input with a name and a value       "$NAME$=" + name, the value
//   an input or a select with a name only  "$NAME$=" + name
//   a radio button or check box with text  "$NAME$=" + name, the value, the text after it
//   an option with a value                 the value, the option's text
//   an option without a value              the option's text, an empty line
// In the field list character references stay as the page writes them ("Arts &amp; Crafts"). Throws
// Error for a page larger than kPageLimit.
FormHarvest harvestForm(std::string_view pageText, std::string_view attribute, CategorySection section);

// The page made ready for the scanner (the first steps of harvestForm, exposed for tests).
std::string preparePage(std::string_view pageText);

// The row of the grid that holds the category field: the first program value "$CATF1$", else the first
// "$CATF2$" (letter case aside); -1 when there is none.
int categoryFieldRow(const std::vector<FieldRow>& rows);

// The attribute trace the Engine Builder keeps while it runs, capped at its last kTraceLimit lines.
inline constexpr size_t kTraceLimit = 100000;
void appendTrace(Lines& trace, const Lines& more);

} // namespace lodestar
