/*
 * Exercises the batch list file, the queue started from it and the per-project view, each against
 * a fresh temporary home. The list is written with CRLF after every name and read back from any
 * line ending. Each name is checked as project names are, and a bad file's error names the file,
 * the line and the reason. The queue keeps ticked entries that have a project file, in list order,
 * and is walked with front and next. The view turns a project's raw keys into grid rows and
 * reconciles its report table with the engines in the context.
 */
#include "core/choicelists.h"
#include "core/error.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "submit/batchfile.h"
#include "submit/batchqueue.h"
#include "submit/batchview.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

// The error text of a batch list read, or "" when it was read.
std::string readFault(const std::filesystem::path& file) {
    // Only Error is caught, so any other exception escapes and fails the test instead of being
    // compared as text.
    try {
        readBatchFile(file);
        return "";
    } catch (const Error& e) {
        return e.what();
    }
}

// Creates the project's directory before its file, so each test can lay out projects under an
// empty home.
void writeProjectFile(const std::filesystem::path& home, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(projectDirectory(home, name));
    writeFileAtomic(projectFilePath(home, name), text);
}

} // namespace

TEST(BatchFile, WritesOneNamePerLineAndReadsThemBack) {
    test::TempDir dir("batch-file");
    const auto file = dir / "list.dat";
    // A repeated name and a non-ASCII name must survive the round trip: duplicates are kept and
    // bytes are written as given.
    const Lines names{"One", "Two words", "One", "Größe"};
    writeBatchFile(file, names);
    EXPECT_EQ(readFile(file), "One\r\nTwo words\r\nOne\r\nGröße\r\n");
    EXPECT_EQ(readBatchFile(file), names);

    // Any line end, blank lines passed over, a last line without a break.
    writeFileAtomic(file, "One\nTwo\rThree\r\n\r\n\nFour");
    EXPECT_EQ(readBatchFile(file), (Lines{"One", "Two", "Three", "Four"}));
    // An empty file is an empty list, not a fault.
    writeFileAtomic(file, "");
    EXPECT_EQ(readBatchFile(file), Lines{});
}

TEST(BatchFile, RefusesACorruptFileNamingItAndTheReason) {
    test::TempDir dir("batch-corrupt");
    const auto file = dir / "list.dat";
    const std::string prefix = "Cannot read the batch list " + file.string() + ": ";
    const struct {
        std::string text;
        std::string fault;
    } cases[] = {
        {"One\r\n../Outside\r\n", "line 2 (\"../Outside\"): A project name cannot hold \"/\" or \"\\\"."},
        {"..\r\n", "line 1 (\"..\"): \"..\" cannot be a project name."},
        {"One\r\n\r\nsub\\dir\r\n", "line 3 (\"sub\\dir\"): A project name cannot hold \"/\" or \"\\\"."},
        {"/etc\r\n", "line 1 (\"/etc\"): A project name cannot hold \"/\" or \"\\\"."},
        {"Tab\there\r\n", "line 1 (\"Tab\there\"): A project name cannot hold control characters."},
        {std::string("One\r\nTw\0o\r\n", 11), "it holds a NUL byte, so it is no batch list."},
    };
    // Each case overwrites the same file, so each read sees only that case's text.
    for (const auto& c : cases) {
        writeFileAtomic(file, c.text);
        EXPECT_EQ(readFault(file), prefix + c.fault);
    }
    // A missing file fails when the file is opened, so its message lacks the batch-list prefix and
    // ends with the system's error text.
    EXPECT_EQ(readFault(dir / "absent.dat"),
              "Cannot open file " + (dir / "absent.dat").string() + ": No such file or directory");
}

TEST(BatchFile, WriterRefusesANameItCouldNotReadBackAndKeepsTheOldFile) {
    test::TempDir dir("batch-write");
    const auto file = dir / "list.dat";
    writeBatchFile(file, {"Kept"});
    // The empty name is refused too: the reader passes blank lines over, so it would vanish on
    // reading back.
    for (const std::string bad : {"a/b", "..", ""}) {
        EXPECT_THROW(writeBatchFile(file, {"One", bad}), Error) << bad;
        // After each refusal the earlier list is still there byte for byte.
        EXPECT_EQ(readFile(file), "Kept\r\n");
    }
    // A missing folder is an error and is not created.
    EXPECT_THROW(writeBatchFile(dir / "no-such-folder" / "list.dat", {"One"}), Error);
}

TEST(BatchQueue, QueuesTickedProjectsWithAFileInListOrderAndAdvancesAfterEachRun) {
    test::TempDir home("batch-queue");
    for (const char* name : {"One", "Two", "Three"})
        writeProjectFile(home.path(), name, "URL=x\r\n");
    std::filesystem::create_directories(projectDirectory(home.path(), "Empty")); // a folder, no file
    // Where "../Outside" would lead from Projects/: never looked at.
    std::filesystem::create_directories(home / "Outside");
    writeFileAtomic(home / "Outside" / "Outside.ini", "URL=x\r\n");

    BatchQueue queue;
    // Walk of the list: "Three" is queued and "Two" is unticked. "Gone" is skipped for lack of a
    // file, "../Outside" for its name, and "Empty" because its folder holds no file. "One" is
    // queued, "three" is unticked, and the second "Three" is queued again. Skips come back in list
    // order; unticked entries are neither queued nor reported.
    const auto skipped = queue.start({{"Three", true},
                                      {"Two", false},
                                      {"Gone", true},
                                      {"../Outside", true},
                                      {"Empty", true},
                                      {"One", true},
                                      {"three", false},
                                      {"Three", true}},
                                     home.path());
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].name, "Gone");
    EXPECT_EQ(skipped[0].reason,
              "there is no project file " + projectFilePath(home.path(), "Gone").string() + ".");
    EXPECT_EQ(skipped[1].name, "../Outside");
    // A bad name is reported with exactly the text projectNameFault gives.
    EXPECT_EQ(skipped[1].reason, projectNameFault("../Outside"));
    EXPECT_EQ(skipped[2].name, "Empty");

    Lines order;
    // front is read before next advances, and next returns false once the last entry is consumed,
    // so front is never read from an empty queue.
    for (bool more = !queue.empty(); more; more = queue.next())
        order.push_back(queue.front());
    EXPECT_EQ(order, (Lines{"Three", "One", "Three"}));
    EXPECT_TRUE(queue.empty());
    // next on an empty queue just returns false.
    EXPECT_FALSE(queue.next());

    // Starting again forgets what was left; nothing ticked starts nothing.
    queue.start({{"One", true}, {"Two", true}}, home.path());
    // The first start queued One and Two; this one ticks nothing and leaves the queue empty, so
    // nothing from the first survives.
    queue.start({{"One", false}}, home.path());
    EXPECT_TRUE(queue.empty());
}

TEST(BatchView, ShowsAProjectsPropertiesReportSettingsAndReconciledReportTable) {
    test::TempDir home("batch-view");
    writeProjectFile(home.path(), "Hand", readFile(LODESTAR_FIXTURES "/projects/Hand.ini"));
    // The stored table holds one engine still in the context, Alpha, and one no longer in it, Old.
    writeLinesFile(projectDirectory(home.path(), "Hand") / "ReportsList.ini",
                   writeReportLines({.rows = {{"Alpha", "3/4/2026", "2", "1", "404::Not Found"},
                                              {"Old", "1/1/2020", "5", "0", ""}}}));
    // The context lists Alpha, beta and New. In the reconciled table they come out Alpha, New,
    // beta, since byte order puts capitals first, and Old is dropped.
    const ProjectContext context{{"Alpha", "beta", "New"}};

    const BatchProjectView view = viewBatchProject(home.path(), "Hand", context);
    EXPECT_EQ(view.error, "");
    // The four rows beyond those of a file without a category section come from the fixture's
    // category section.
    ASSERT_EQ(view.rows.size(), 38u);
    const struct {
        size_t row; // as the grid counts, the heading being row 0
        PropertyRow cells;
    } expected[] = {
        {1, {"URL", "http://hand.example/"}},
        {2, {"URL Title", "Hand Made"}},
        {3, {"Category", ""}},
        {4, {"Site Type", "Personal"}},
        {5, {"User Name", "handuser"}},
        {7, {"Language", ""}}, // Lan=-1
        {8, {"Key Word 1", "one"}},
        {19, {"Key Word 12", ""}},
        {20, {"", ""}},
        {21, {"Company", "Hand & Co"}},
        {29, {"State Code", ""}},
        {31, {"Country", countries()[221]}},
        {32, {"Phone", "----"}},
        {33, {"Fax", "----"}},
        {34, {"Categories Selected:", ""}},
        {35, {"", "Business=Accounting"}},
        {37, {"", "Nowhere=Thing"}}, // the section as it stands, not what the tree makes of it
        {38, {"", "Travel"}},
    };
    for (const auto& e : expected)
        EXPECT_EQ(view.rows[e.row - 1], e.cells) << "row " << e.row;

    // The description and report settings as the project reader reads them (its own tests cover the
    // keys); a file's settings replace the cleared panel's.
    EXPECT_EQ(view.description, (Lines{"First line", "Second line"}));
    EXPECT_EQ(view.report.name, "Report Name"); // not the note "RName=From a note"
    EXPECT_TRUE(view.report.noReason);
    // 25 comes from the project file, against 40 in the cleared panel.
    EXPECT_EQ(view.report.perPage, 25);

    // Rows of engines no longer listed go, listed engines without a row come, sorted by name.
    EXPECT_EQ(view.table.rows, (std::vector<ReportRow>{{"Alpha", "3/4/2026", "2", "1", "404::Not Found"},
                                                       {"New", "", "0", "0", ""},
                                                       {"beta", "", "0", "0", ""}}));
}

TEST(BatchView, RowsFollowTheRawKeysOfTheFile) {
    // SiteType 0 and -1 show Business, while 7 and an absent key show Personal. An out-of-range
    // Lan or a non-numeric Country gives an empty cell. Phone and fax parts are joined with
    // hyphens and a missing part stays empty: FCCode=44 and FP2Code=9 give "44", "", "", "9", ""
    // joined as "44---9-".
    const struct {
        Lines lines;
        size_t row;
        PropertyRow cells;
    } cases[] = {
        {{"SiteType=0"}, 4, {"Site Type", "Business"}},
        {{"SiteType=-1"}, 4, {"Site Type", "Business"}},
        {{"SiteType=7"}, 4, {"Site Type", "Personal"}},
        {{}, 4, {"Site Type", "Personal"}},
        {{"category=Shopping"}, 3, {"Category", "Shopping"}},
        {{"Lan=29"}, 7, {"Language", languages()[29]}},
        {{"Lan=9999"}, 7, {"Language", ""}},
        {{"Country=x"}, 31, {"Country", ""}},
        {{"CCode=1", "ACode=555", "P1Code=123", "P2Code=4567", "ECode=89"}, 32, {"Phone", "1-555-123-4567-89"}},
        {{"FCCode=44", "FP2Code=9"}, 33, {"Fax", "44---9-"}},
        {{"$Tree$", "Travel", "Unclosed"}, 36, {"", "Unclosed"}},
        // Keys and sections as the project reader takes them: none from a text of the project.
        {{"$NOTES$", "URL=evil", "$END$", "URL=http://real/"}, 1, {"URL", "http://real/"}},
        {{"$Desc$", "$Tree$", "Fake", "$END$", "$Tree$", "Travel", "$END$"}, 35, {"", "Travel"}},
        {{"URLTitle=\x1btwo%0Alines"}, 2, {"URL Title", "two\nlines"}},
    };
    for (const auto& c : cases) {
        const auto rows = projectPropertyRows(c.lines);
        // Guards the index below, so a short row list fails this case instead of reading past the
        // end.
        ASSERT_GE(rows.size(), c.row);
        EXPECT_EQ(rows[c.row - 1], c.cells) << c.cells.first << " " << c.cells.second;
    }
    EXPECT_EQ(projectPropertyRows({}).size(), 34u); // no category rows without a section
}

TEST(BatchView, AProjectWithoutItsFileShowsTheClearedPanel) {
    test::TempDir home("batch-view-empty");
    writeProjectFile(home.path(), "NoTable", readFile(LODESTAR_FIXTURES "/projects/Hand.ini"));
    // Where "../Outside" would lead: a project the view must not read.
    std::filesystem::create_directories(home / "Outside");
    writeFileAtomic(home / "Outside" / "Outside.ini", "URL=http://outside/\r\n");
    const ProjectContext context{{"Alpha"}};

    // An absent project, a name leading out of the projects folder and the empty name all give the
    // cleared panel with no error text.
    for (const std::string name : {"Gone", "../Outside", ""}) {
        const BatchProjectView view = viewBatchProject(home.path(), name, context);
        EXPECT_TRUE(view.rows.empty()) << name;
        EXPECT_TRUE(view.description.empty()) << name;
        // 40 per page is the cleared panel's setting.
        EXPECT_EQ(view.report.perPage, 40) << name;
        EXPECT_EQ(view.report.name, "") << name;
        EXPECT_FALSE(view.report.noReason) << name;
        EXPECT_TRUE(view.table.rows.empty()) << name;
        EXPECT_EQ(view.error, "") << name;
    }

    // A project file without its report table: the properties, a fresh table and the reason.
    const BatchProjectView view = viewBatchProject(home.path(), "NoTable", context);
    EXPECT_EQ(view.rows.size(), 38u);
    // A fresh table has one row per context engine, with no date and zero counts.
    EXPECT_EQ(view.table.rows, (std::vector<ReportRow>{{"Alpha", "", "0", "0", ""}}));
    EXPECT_EQ(view.error,
              "Cannot open file " + (projectDirectory(home.path(), "NoTable") / "ReportsList.ini").string());
}
