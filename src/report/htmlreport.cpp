#include "htmlreport.h"

#include "core/datetext.h"
#include "core/error.h"
#include "core/files.h"
#include "core/text.h"
#include "htmlrows.h"
#include "htmltemplate.h"

#include <array>
#include <utility>

namespace lodestar {

namespace {

// A page template is a hand-made HTML page; its path comes from the project file.
constexpr size_t kTemplateLimit = size_t{4} << 20;

std::string link(int page, const char* caption) {
    return "<a href=Report_" + std::to_string(page) + ".html" + ">" + caption + "</a>";
}

// The last component of the project directory, whether or not the path ends with a separator.
std::string projectName(const std::filesystem::path& dir) {
    return (dir.has_filename() ? dir : dir.parent_path()).filename().string();
}

// The values of the page placeholders. They are filled in one pass, so a value holding a placeholder
// (a title made of "$PAGETITLE$" dozens of times) goes in as it stands instead of multiplying.
PlaceholderValues pagePlaceholders(const HtmlReportSources& in, int page, bool morePages, size_t passed,
                                   size_t failed) {
    using F = ProfileField;
    const Profile& p = in.profile;
    const ReportSettings& s = in.settings;
    PlaceholderValues out{{"$LINK_F$", morePages ? link(page + 1, "Next &gt;&gt;") : ""},
                          {"$LINK_B$", link(page - 1, "&lt;&lt; Back")},
                          {"$SUBBY$", s.name},
                          {"$PAGETITLE$", s.pageTitle},
                          {"$HTITLE$", s.headerTitle},
                          {"$HSTITLE$", s.subTitle},
                          {"$PROJECT$", projectName(in.projectDir)},
                          {"$DATE$", in.todayText},
                          {"$URL$", p[F::URL]},
                          {"$URLTITLE$", p[F::URLTitle]},
                          {"$USER$", p[F::User]},
                          {"$PASS$", p[F::Pass]},
                          {"$LAN$", languageText(p)}};
    static constexpr std::array<std::string_view, kKeywordCount> keys{"$KEY1$", "$KEY2$",  "$KEY3$",  "$KEY4$",
                                                                      "$KEY5$", "$KEY6$",  "$KEY7$",  "$KEY8$",
                                                                      "$KEY9$", "$KEYA0$", "$KEYA1$", "$KEYA2$"};
    for (int i = 0; i < kKeywordCount; ++i)
        out.emplace_back(keys[static_cast<size_t>(i)], p[Profile::keyword(i)]);
    out.insert(out.end(), {{"$DESCRIPTION$", joinLines(p.description)},
                           {"$COMPANY$", p[F::Company]},
                           {"$FIRST$", p[F::First]},
                           {"$LAST$", p[F::Last]},
                           {"$TITLE$", p[F::Title]},
                           {"$EMAIL$", p[F::Email]},
                           {"$STREET$", p[F::Street]},
                           {"$CITY$", p[F::City]},
                           {"$STATE$", p[F::State]},
                           {"$STATECO$", p[F::StateCo]},
                           {"$ZIP$", p[F::Zip]},
                           {"$COUNTRY$", countryText(p)}});
    // The five phone fields, then the five fax fields, as they stand in the profile.
    static constexpr std::array<std::string_view, 10> numbers{"$CCODE$",   "$ACODE$",  "$P1CODE$", "$P2CODE$",
                                                              "$ECODE$",   "$FCCODE$", "$FACODE$", "$FP1CODE$",
                                                              "$FP2CODE$", "$FECODE$"};
    for (size_t i = 0; i < numbers.size(); ++i)
        out.emplace_back(numbers[i], p[static_cast<F>(static_cast<int>(F::CCode) + static_cast<int>(i))]);
    out.insert(out.end(), {{"$SITETYPE$", siteTypeText(p)},
                           {"$NSUBMITTED$", std::to_string(passed)},
                           {"$NFAILED$", std::to_string(failed)}});
    return out;
}

// Why a template can place no row, told so the user can mend it.
std::string templateFaultText(TemplateFault fault, const std::string& path) {
    if (fault == TemplateFault::FirstBlockOpen)
        return "The HTML template " + path +
               " is malformed: its first $STARTCOPY$ line has no $ENDCOPY$ line after it, so the rows have "
               "no place in the page.";
    return "The HTML template " + path +
           " has no row to repeat: put the lines of one row between a line holding $STARTCOPY$ and a line "
           "holding $ENDCOPY$.";
}

// The rows of one generation, placed page after page.
class PagePlacer {
public:
    PagePlacer(const HtmlReportSources& in, ReportRecords records)
        : in_(in)
        , records_(std::move(records)) {}

    bool rowsLeft() const { return nextPassed_ < records_.passed.size() || nextFailed_ < records_.failed.size(); }

    // The text of page `number`: the template with the next rows in place of its first block.
    std::string fill(const PageTemplate& page, int number, int& placed) {
        std::vector<std::string> rows;
        const auto place = [&](const std::vector<ReportRecord>& records, size_t& next) {
            for (size_t turn = 0; rows.size() < perPage() && next < records.size(); ++turn)
                rows.push_back(
                    fillRow(page.rowBlocks[turn % page.rowBlocks.size()], records[next++], in_.settings));
        };
        place(records_.passed, nextPassed_);
        // The turn starts again at the first block for the failures.
        if (nextPassed_ == records_.passed.size()) place(records_.failed, nextFailed_);
        placed = static_cast<int>(rows.size());

        const auto rowsAt = page.lines.begin() + static_cast<std::ptrdiff_t>(page.rowsAt);
        Lines lines(page.lines.begin(), rowsAt);
        for (auto& row : rows) {
            lines.push_back(std::move(row));
            lines.emplace_back();
        }
        lines.emplace_back();
        lines.insert(lines.end(), rowsAt + 1, page.lines.end());
        return fillPlaceholders(joinLines(lines), pagePlaceholders(in_, number, rowsLeft(), records_.passed.size(),
                                                                   records_.failed.size()));
    }

    void dropRows() {
        nextPassed_ = records_.passed.size();
        nextFailed_ = records_.failed.size();
    }

private:
    size_t perPage() const { return static_cast<size_t>(in_.settings.perPage); }

    const HtmlReportSources& in_;
    ReportRecords records_;
    size_t nextPassed_ = 0, nextFailed_ = 0;
};

void fail(HtmlReport& out, MessageKind kind, MessageButtons buttons, const std::string& text) {
    out.messages.push_back({kind, buttons, text});
    if (out.failure.empty()) out.failure = text;
}

// The message boxes about the project and the templates offer OK and Cancel; the answer is not used.
void failPlain(HtmlReport& out, const std::string& text) {
    fail(out, MessageKind::Warning, MessageButtons::OkCancel, text);
}

} // namespace

HtmlReport generateHtmlReport(const HtmlReportSources& in, const HtmlReportProgress& progress) {
    HtmlReport out;
    const ReportSettings& settings = in.settings;
    if (in.projectDir.empty()) {
        failPlain(out, "Please Save Project.");
        return out;
    }
    // A page of no rows would never use up the rows, so such a size is refused before anything is written.
    if (settings.perPage < 1) {
        fail(out, MessageKind::Warning, MessageButtons::Ok,
             "Sites Per Page is " + std::to_string(settings.perPage) +
                 ": a report page must hold at least one site. Set Sites Per Page to 1 or more in the Options.");
        return out;
    }
    const std::string onlyDate = settings.onlyThisDate ? formatDate(settings.date) : std::string();
    ReportRecords records = collectRecords(in.table, in.engines, settings.onlyThisDate ? &onlyDate : nullptr);
    const int maximum = static_cast<int>(records.passed.size() + records.failed.size());
    int position = 0;
    if (progress) progress(position, maximum);
    if (settings.noFailed) records.failed.clear(); // and so $NFAILED$ is 0
    PagePlacer placer(in, std::move(records));

    const std::string firstPath = settings.templatePath;
    const std::string secondPath = secondPageTemplatePath(firstPath);
    Lines templateLines;
    try {
        readLinesFile(secondPath, kTemplateLimit);
        templateLines = readLinesFile(firstPath, kTemplateLimit);
    } catch (const Error&) {
        failPlain(out, "Could not open HTML Template.");
        placer.dropRows();
    }
    for (int number = 1; placer.rowsLeft(); ++number) {
        const PageTemplate page = takeRowBlocks(templateLines);
        if (page.fault != TemplateFault::None) {
            fail(out, MessageKind::Warning, MessageButtons::Ok,
                 templateFaultText(page.fault, number == 1 ? firstPath : secondPath));
            break;
        }
        int placed = 0;
        const std::string text = placer.fill(page, number, placed);
        position += placed;
        if (progress) progress(position, maximum);
        const auto file = in.projectDir / ("Report_" + std::to_string(number) + ".html");
        try {
            writeFileAtomic(file, text);
        } catch (const Error& e) {
            fail(out, MessageKind::Error, MessageButtons::Ok, e.what());
            return out;
        }
        out.pages.push_back(file);
        try {
            templateLines = readLinesFile(secondPath, kTemplateLimit);
        } catch (const Error&) {
            failPlain(out, "Could not open HTML Second Page Template.");
            break;
        }
    }
    // "Open" shows the first page at once when one was written.
    out.messages.push_back({MessageKind::Information, out.pages.empty() ? MessageButtons::Ok : MessageButtons::OkOpen,
                            "Report Saved to: " + (in.projectDir / "").string()});
    return out;
}

} // namespace lodestar
