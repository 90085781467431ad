/*
 * Tests the catalogue of recent projects kept in General.ini and the project folders under
 * home/Projects. moveToFront keeps a short most-recent list, and writeCatalogue and readCatalogue
 * store it between a $Projects$ line and $END$ with CRLF breaks. projectNameFault screens names
 * that become folder names, and deleteProjectDirectory removes one project's folder.
 */
#include "core/files.h"
#include "core/messages.h"
#include "data/catalogue.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lodestar;
namespace fs = std::filesystem;

TEST(Catalogue, EightSavesLeaveTheSevenNewestFirst) {
    test::TempDir home("catalogue");
    Lines projects;
    // The list holds seven names, so the eighth save drops P1, the oldest.
    for (int i = 1; i <= 8; ++i)
        moveToFront(projects, "P" + std::to_string(i));
    EXPECT_EQ(projects, (Lines{"P8", "P7", "P6", "P5", "P4", "P3", "P2"}));
    moveToFront(projects, "p6"); // same entry in other letter case: moved, not doubled
    EXPECT_EQ(projects, (Lines{"p6", "P8", "P7", "P5", "P4", "P3", "P2"}));
    // An empty entry inserted here is left out of the written file and so does not come back when
    // read.
    projects.insert(projects.begin() + 1, "");
    writeCatalogue(home.path(), projects);
    EXPECT_EQ(readFile(home / "General.ini"), "$Projects$\r\np6\r\nP8\r\nP7\r\nP5\r\nP4\r\nP3\r\nP2\r\n$END$\r\n");
    EXPECT_EQ(readCatalogue(home.path()), (Lines{"p6", "P8", "P7", "P5", "P4", "P3", "P2"}));
}

TEST(Catalogue, ReadingIsSilentAndKeepsWhatItRead) {
    test::TempDir home("catalogue-read");
    EXPECT_TRUE(readCatalogue(home.path()).empty());                 // no file
    // The marker is found in any letter case after leading junk, and a missing $END$ ends the list
    // at the end of the file. Without the marker nothing is read.
    writeFileAtomic(home / "General.ini", "junk\n$projects$\nA\nB"); // no "$END$"
    EXPECT_EQ(readCatalogue(home.path()), (Lines{"A", "B"}));
    writeFileAtomic(home / "General.ini", "A\nB\n$END$\n"); // no marker
    EXPECT_TRUE(readCatalogue(home.path()).empty());
}

TEST(Catalogue, ProjectsNamedLikeTheFilesLinesComeBack) {
    test::TempDir home("catalogue-names");
    // Names equal to the file's own marker lines pass the name check and come back unchanged from
    // a write and read.
    const Lines projects{"$END$", "$Projects$", "RName=x", "Plain"};
    for (const auto& name : projects)
        EXPECT_EQ(projectNameFault(name), "") << name;
    writeCatalogue(home.path(), projects);
    EXPECT_EQ(readCatalogue(home.path()), projects);
}

TEST(Catalogue, HostileProjectNamesAreRefused) {
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc", "tab\there", "new\nline"})
        EXPECT_NE(projectNameFault(bad), "") << bad;
    for (const char* good : {"Foo", "My Site 2", "...x", "é", "a.b"})
        EXPECT_EQ(projectNameFault(good), "") << good;
}

TEST(Catalogue, DeleteRemovesTheProjectFolderAndNothingOutsideIt) {
    test::TempDir home("catalogue-delete");
    test::TempDir outside("catalogue-outside");
    writeFileAtomic(outside / "keep.txt", "keep");
    const fs::path dir = projectDirectory(home.path(), "Foo");
    fs::create_directories(dir / "Saved");
    writeFileAtomic(projectFilePath(home.path(), "Foo"), "x");
    writeFileAtomic(dir / "Saved" / "capture.html", "x");
    // The symlink inside Foo points at a folder outside home, and deleting Foo must remove the
    // link, not the folder it points to.
    fs::create_directory_symlink(outside.path(), dir / "link");
    fs::create_directories(projectDirectory(home.path(), "Bar"));

    EXPECT_EQ(projectFilePath(home.path(), "Foo"), home / "Projects" / "Foo" / "Foo.ini");
    Lines dirs = projectDirectories(home.path());
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (Lines{"Bar", "Foo"}));

    EXPECT_TRUE(deleteProjectDirectory(home.path(), "Foo"));
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(projectDirectory(home.path(), "Bar")));
    // Names that climb out of Projects return false and delete nothing.
    EXPECT_FALSE(deleteProjectDirectory(home.path(), ".."));
    EXPECT_FALSE(deleteProjectDirectory(home.path(), "../Projects"));
    EXPECT_TRUE(fs::exists(home / "Projects"));
}
