#pragma once
#include "core/lines.h"
#include "profile.h"
#include "settings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// How what a user types is kept apart from the format of the program's line files (the project file
// here, Options.ini alike). The format is key lines ("Key=value") and markers ("$Name$") outside the
// sections, and sections running from their marker to the next line that is exactly "$END$" (in
// Options.ini the list after "DBList" up to "END"). The readers take keys and markers only outside
// the sections and a section's lines only between its marker and its end, each section once, wherever
// it stands; an empty line is format in a section of text (the line a block of text ends with).
//
// A text is written as it is unless it could be read as something else. Then it is written as the
// escape byte ESC (0x1B) followed by the text with "%", CR, LF and NUL written "%25", "%0D", "%0A",
// "%00". That is the case for a value (after "Key=") that holds a line break or a NUL byte, and for a
// line of a section that does too, that is empty where empty lines are format, that is "$END$", or
// that looks like any line of the format: a marker ("$...$"), a key line of these files' keys, "END"
// or "DBList". Any text that starts with ESC is escaped too, so the escape undoes itself. Nobody types
// ESC into a text box and no earlier version wrote one, so every earlier file reads as it always did,
// and a reader that finds keys and markers anywhere (an earlier version) sees none in an escaped line.
std::string escapeValue(std::string_view value);
std::string escapeLine(std::string_view line, bool emptyIsFormat);
// A value or line as it was before escapeValue or escapeLine.
std::string unescapeText(std::string_view stored);

// Everything a project file holds: the saved image of the main window's project state.
struct ProjectState {
    Profile profile;
    std::vector<bool> treeTicks = std::vector<bool>(generalCategoryNodes().size()); // by generalCategoryNodes()
    Lines checkedEngines; // ticked engines, in engine list order
    Lines siteChoices;    // pairs: engine name, chosen category position; a site without a pair has none
    Lines dateList;       // pairs: engine name, date text of the last pass
    // Pairs: engine name, the moment of its last pass that sent pages ("2026-12-13T18:55:48Z"), so pages
    // changed later the same day are told. Kept in a section earlier versions pass over ("$PASSTIME$"; its
    // lines read as neither keys nor markers) and drop when they save, which leaves the date list's day.
    Lines passTimes;
    Lines notes;
    Lines log;
    std::string lastModified;
    ReportSettings report;
    ConnectionSettings connection; // written by Save only, never read back
    bool operator==(const ProjectState&) const = default;
};

// Save writes the connection lines after the report section; Save As does not.
enum class SaveVariant { Save, SaveAs };

// The lines of a project file; `savedOn` is the date text written as the day of saving.
Lines writeProjectLines(const ProjectState& state, SaveVariant variant, const std::string& savedOn);
void writeProjectLines(const ProjectState& state, SaveVariant variant, const std::string& savedOn, LineSink& out);

// A project file as its reader sees it: the lines outside every section (keys, "$ADULT$", the date of
// saving, "$REPORT$") and where each section's lines are. A section is the first of its marker outside
// the sections before it, wherever it stands; a marker inside a section is that section's text. The
// batch list's view of a project reads its properties through it too. `lines` must outlive it.
class ProjectFileLayout {
public:
    explicit ProjectFileLayout(const Lines& lines);

    // The value of the first key line of `key` outside the sections (ignoring letter case), unescaped;
    // empty when there is none.
    std::string value(std::string_view key) const;
    // True when `line` (ignoring letter case) stands outside the sections: "$ADULT$".
    bool hasLine(std::string_view line) const;

    enum class Section { Absent, Read, Unclosed };
    // The lines of the section `marker` ("$Desc$" ... "$LOG$"), unescaped; empty lines left out where
    // they are format. An unclosed section's lines run to the end of the file.
    Section section(std::string_view marker, Lines& out, bool emptyIsFormat) const;
    // The line after a section's "$END$" (the log's is the date of saving).
    std::string lineAfter(std::string_view marker) const;

private:
    struct Place {
        Section status = Section::Absent;
        size_t begin = 0, end = 0; // the lines between the marker and its "$END$"
    };
    const Lines& lines_;
    std::vector<size_t> outside_;
    std::array<Place, 8> places_{};
};

// What the reader needs from the main window to resolve names: the engine list in displayed order.
struct ProjectContext {
    Lines engineNames;
};

struct ProjectReadResult {
    ProjectState state; // filled up to the point where reading stopped
    std::string error;  // empty when the whole file was read
};

// Reads a project file's lines into `base` (the state after a reset, which keeps what the file
// does not set). `fileName` names the file in error messages.
ProjectReadResult readProjectLines(const Lines& lines, ProjectState base, const ProjectContext& context,
                                   const std::string& fileName);

// The empty project that New shows and every open starts from: texts, description, ticks, site
// category choices and the per-project lists emptied, site type "Business"; the language, country,
// adult choice, "Last Modified:" date and the settings stay as they are in `current`. A category site
// has no choice until the user picks one: a run refuses it rather than send a category nobody chose.
ProjectState resetProjectState(const ProjectState& current);

// The tree lines of the ticked nodes ("Parent=Child" or "Parent"), in tree order.
Lines treeLines(const std::vector<bool>& ticks);
// The run's selected general categories: "Parent=>Child" or "Parent", in tree order.
Lines selectedGeneralCategories(const std::vector<bool>& ticks);

} // namespace lodestar
