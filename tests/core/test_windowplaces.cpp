/*
 * Checks reading and writing a window's saved place, a line of the form name=x,y,width,height in
 * kWindowPlacesFile under a home folder. Each read case writes the whole file into a fresh TempDir
 * and reads it back for the name EngineBuilder. The write test checks that the writer keeps every
 * other line.
 */
#include "core/files.h"
#include "core/windowplaces.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace lodestar;
using lodestar::test::TempDir;

TEST(WindowPlaces, ALineReadsOnlyAsFourNumbersWithinTheirLimits) {
    struct Case {
        const char* file;
        std::optional<WindowPlace> place;
    };
    // Names match ignoring letter case and the first matching line wins. Anything else gives
    // nullopt: not exactly four plain integers, a width or height not above zero, a value of
    // 100001 or more in either direction, an overflowing number, or a field that is blank, padded
    // or followed by other characters.
    const Case cases[] = {
        {"EngineBuilder=10,20,900,600\r\n", WindowPlace{10, 20, 900, 600}},
        {"Other=1,1,1,1\r\nenginebuilder=-1280,0,1,1\r\n", WindowPlace{-1280, 0, 1, 1}}, // case aside
        {"EngineBuilder=1,2,3,4\r\nEngineBuilder=5,6,7,8\r\n", WindowPlace{1, 2, 3, 4}}, // the first line
        {"", std::nullopt},
        {"EngineBuilder=\r\n", std::nullopt},
        {"EngineBuilder=1,2,3\r\n", std::nullopt},
        {"EngineBuilder=1,2,3,4,5\r\n", std::nullopt},
        {"EngineBuilder=1,2,0,600\r\n", std::nullopt},      // no width
        {"EngineBuilder=1,2,900,-600\r\n", std::nullopt},   // no height
        {"EngineBuilder=1,2,900,100001\r\n", std::nullopt}, // beyond any screen
        {"EngineBuilder=-100001,2,900,600\r\n", std::nullopt},
        {"EngineBuilder=99999999999999999999,2,900,600\r\n", std::nullopt},
        {"EngineBuilder= 1,2,900,600\r\n", std::nullopt},
        {"EngineBuilder=1,2,900,600x\r\n", std::nullopt},
        {"EngineBuilder=1,,900,600\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        TempDir home("places");
        writeFileAtomic(home / kWindowPlacesFile, c.file);
        EXPECT_EQ(readWindowPlace(home.path(), "EngineBuilder"), c.place) << c.file;
    }
    // A file far larger than a few lines is not read at all.
    TempDir large("places");
    // 70 << 10 is 71680 bytes of filler after a valid first line, so the refusal comes from the
    // file's size, not from its content.
    writeFileAtomic(large / kWindowPlacesFile, "EngineBuilder=1,2,3,4\r\n" + std::string(size_t{70} << 10, 'x'));
    EXPECT_EQ(readWindowPlace(large.path(), "EngineBuilder"), std::nullopt);
    TempDir none("places");
    EXPECT_EQ(readWindowPlace(none.path(), "EngineBuilder"), std::nullopt);
}

TEST(WindowPlaces, WritingKeepsTheOtherWindowsLines) {
    TempDir home("places");
    writeWindowPlace(home.path(), "EngineBuilder", {5, 6, 700, 500});
    EXPECT_EQ(readFile(home / kWindowPlacesFile), "EngineBuilder=5,6,700,500\r\n");
    // The old line is spelled ENGINEBUILDER and after the write it reads EngineBuilder as passed,
    // while the line that is no place survives untouched.
    writeFileAtomic(home / kWindowPlacesFile, "Other=1,2,3,4\r\nnot a place\r\nENGINEBUILDER=9,9,9,9\r\n");
    writeWindowPlace(home.path(), "EngineBuilder", {-10, 20, 800, 600});
    EXPECT_EQ(readFile(home / kWindowPlacesFile),
              "Other=1,2,3,4\r\nnot a place\r\nEngineBuilder=-10,20,800,600\r\n");
    EXPECT_EQ(readWindowPlace(home.path(), "Other"), (WindowPlace{1, 2, 3, 4}));
}
