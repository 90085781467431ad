/*
 * Checks the file helpers. A file is replaced atomically, so a failed write leaves the old file
 * and no temporary beside it. Lines are written with CR LF straight through a LineSink, errors
 * name the path, and readMakerInfo lets Maker.ini keys override its defaults. Failures are forced
 * either with a small file size limit or with a writer that fails after a byte budget.
 */
#include "core/error.h"
#include "core/files.h"
#include "core/makerini.h"
#include "support/errortext.h"
#include "support/failingwriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

using namespace lodestar;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps parallel runs apart, and removing first clears whatever an
// aborted run left behind.
fs::path freshDir(const char* name) {
    auto dir = fs::temp_directory_path() / (std::string("lodestar-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaries) {
    const auto dir = freshDir("atomic");
    const auto file = dir / "General.ini";
    writeLinesFile(file, {"one", "two"});
    // Every line ends in CR LF, the last one included.
    EXPECT_EQ(readFile(file), "one\r\ntwo\r\n");
    writeFileAtomic(file, "new");
    EXPECT_EQ(readFile(file), "new");
    // A single entry means the temporary used for the replacement is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(Files, FailedWriteKeepsThePreviousFile) {
    const auto dir = freshDir("failing");
    const auto file = dir / "Options.ini";
    writeFileAtomic(file, "old");
    // A file size limit makes the write fail half-way, as a full disk would (root included).
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // 16 bytes is room for the old 3-byte file but not for the 4096 bytes written below.
    tiny.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    EXPECT_THROW(writeFileAtomic(file, std::string(4096, 'n')), Error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(Files, LinesWrittenStraightIntoTheFileAreJoinedLinesOrNothing) {
    const auto dir = freshDir("lines");
    const auto file = dir / "ReportsList.ini";
    Lines lines;
    for (int i = 0; i < 20000; ++i) // several times the write buffer
        lines.push_back(std::to_string(i) + ",1," + std::string(static_cast<size_t>(i % 7), 'x'));
    lines.push_back(std::string(100000, 'y')); // one line longer than the buffer
    // A last empty line must still end in CR LF.
    lines.push_back("");
    const std::string joined = joinLines(lines);
    const auto writeLines = [&](LineSink& sink) {
        for (const auto& line : lines)
            sink.add(line);
    };
    writeFilesAtomic({{file, {}, writeLines}});
    EXPECT_EQ(readFile(file), joined);

    // A write that fails at any point, or a writer that throws, leaves the old file and no temporary.
    writeFileAtomic(file, "old");
    // The budgets make the write fail before the first byte, inside the first line, after several
    // buffers and at the very last byte.
    for (const size_t budget : {size_t{0}, size_t{10}, size_t{70000}, joined.size() - 1}) {
        const ScopedFileWriter broken(test::failingAfter(budget));
        EXPECT_EQ(test::errorText([&] {
                      writeFilesAtomic({{file, {}, writeLines}});
                  }),
                  "Cannot write file " + file.string() + ": No space left on device")
            << budget;
        EXPECT_EQ(readFile(file), "old") << budget;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << budget;
    }
    // A writer that throws aborts the write just as a failed write does.
    EXPECT_THROW(writeFilesAtomic({{file, {}, [](LineSink&) { throw Error("no lines"); }}}), Error);
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(Files, ErrorsNameThePath) {
    const auto dir = freshDir("errors");
    try {
        readFile(dir / "missing.ini");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.ini"), std::string::npos);
    }
    // Writing into a folder that does not exist fails and creates nothing.
    EXPECT_THROW(writeFileAtomic(dir / "no" / "such.ini", "x"), Error);
    EXPECT_FALSE(fs::exists(dir / "no"));
    fs::remove_all(dir);
}

TEST(MakerIni, KeysOverrideDefaultsAndMissingFileIsFine) {
    const auto dir = freshDir("maker");
    // The fresh folder has no Maker.ini, so every field keeps its default.
    const auto defaults = readMakerInfo(dir);
    EXPECT_FALSE(defaults.updateList.empty());
    EXPECT_EQ(defaults.manualPage, "file://" + (dir / "Help.html").string());
    // Keys spelt in lower or mixed case still set their fields, and webSite, which is absent from
    // the file, keeps its default.
    writeLinesFile(dir / "Maker.ini", {"updatelist=http://127.0.0.1:9/list.txt", "SupportMail=help@example.org"});
    const auto info = readMakerInfo(dir);
    EXPECT_EQ(info.updateList, "http://127.0.0.1:9/list.txt");
    EXPECT_EQ(info.supportMail, "help@example.org");
    EXPECT_EQ(info.webSite, defaults.webSite);
    fs::remove_all(dir);
}
