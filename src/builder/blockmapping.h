#pragma once
#include "engineeditor.h"

#include <string>
#include <string_view>

namespace lodestar {

// The engine block that the editor's content stands for, from its start line to its end line, in
// the order every engine database writer uses.
Lines blockFromEditor(const EngineEditor& editor);

// Which section the block gets for the grid's values: "$CATF1$", "$CATF2$" or empty.
std::string categorySectionMarker(const EngineEditor& editor);

// What storing says of Category Values that the block does not keep, since no field of the grid has
// "$CATF1$" or "$CATF2$" as its value; empty when there are none or they are kept.
std::string unstoredCategoryValues(const EngineEditor& editor);

// Whether some field of the data line (a row with both values filled) has `placeholder` as its
// program value (letter case aside).
bool gridUses(const EngineEditor& editor, std::string_view placeholder);

// Makes `marker` ("$CATF1$" or "$CATF2$") the section the block gets: the first program value that
// is the other marker (letter case aside) becomes `marker`. The row changed, or -1 when none was.
int switchCategorySection(std::vector<FieldRow>& rows, std::string_view marker);

// The data line of the grid: "name=value" for every row with both filled, joined by "&".
std::string dataLineFromRows(const std::vector<FieldRow>& rows);
// Every piece of `text` between "&"s as a row: the text before its first "=" is the server value, the
// rest the program value; a piece without "=" is all program value.
std::vector<FieldRow> pairRows(std::string_view text);
// The grid rows of a data line, ending with one empty row.
std::vector<FieldRow> rowsFromDataLine(std::string_view dataLine);

// Reads an engine's block, as found in the database from its start line through its end line,
// into the editor by position. `block` holds the start line as line 0 and the end line last.
// Throws Error saying why when the block is cut short.
EngineEditor editorFromBlock(const std::string& name, const Lines& block);

// The "$CATEGORY$" line of a node ("Parent=>Child" or "Top"), and the node a line names (-1: none).
std::string categoryLine(int node);
int categoryNodeOfLine(std::string_view line);

} // namespace lodestar
