#include "core/error.h"
#include "core/files.h"
#include "core/makerini.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

using namespace lodestar;
namespace fs = std::filesystem;

namespace {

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
    EXPECT_EQ(readFile(file), "one\r\ntwo\r\n");
    writeFileAtomic(file, "new");
    EXPECT_EQ(readFile(file), "new");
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
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    EXPECT_THROW(writeFileAtomic(file, std::string(4096, 'n')), Error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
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
    const auto defaults = readMakerInfo(dir);
    EXPECT_FALSE(defaults.updateList.empty());
    EXPECT_EQ(defaults.manualPage, "file://" + (dir / "Help.html").string());
    writeLinesFile(dir / "Maker.ini", {"updatelist=http://127.0.0.1:9/list.txt", "SupportMail=help@example.org"});
    const auto info = readMakerInfo(dir);
    EXPECT_EQ(info.updateList, "http://127.0.0.1:9/list.txt");
    EXPECT_EQ(info.supportMail, "help@example.org");
    EXPECT_EQ(info.webSite, defaults.webSite);
    fs::remove_all(dir);
}
