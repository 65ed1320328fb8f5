#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/common/woxRecentlyMade.h"
#include "deplibs/wox/common/woxSegmentClip.h"
#include "deplibs/wox/common/woxTempFile.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/Paths.h"

TEST(ByteReader, ExtendsTheSignAndRemembersAnOverrun) {
    const woxBytes bytes{0xFF, 0xFF, 0xFE, 0x12};
    woxByteReader reader(bytes);
    EXPECT_EQ(reader.s24(), -2);
    EXPECT_FALSE(reader.overran());
    EXPECT_EQ(reader.u16(), 0);
    EXPECT_TRUE(reader.overran());
    EXPECT_TRUE(reader.take(UINT64_MAX).empty());
    EXPECT_FALSE(readBigEndian<uint16_t>(bytes, UINT64_MAX));
}

TEST(CheckedSizes, RefuseNegativeAndOverflowingValues) {
    EXPECT_EQ(checkedProduct<uint32_t>(65535, 65535u), 0xFFFE0001u);
    EXPECT_FALSE(checkedProduct<uint32_t>(65536, 65536));
    EXPECT_FALSE(checkedProduct(0, -1));
    EXPECT_FALSE(checkedSum(UINT64_MAX, 1));
    EXPECT_EQ(saturatingCast<int>(1e30), INT32_MAX);
    EXPECT_EQ(saturatingCast<int>(NAN), 0);
    EXPECT_EQ(saturatingCast<int16_t>(-39811.5f), INT16_MIN);
    // Whole numbers keep their value where it fits and never wrap, whatever the signs.
    EXPECT_EQ(saturatingCast<int16_t>(int64_t{-32768}), INT16_MIN);
    EXPECT_EQ(saturatingCast<int16_t>(int64_t{100000}), INT16_MAX);
    EXPECT_EQ(saturatingCast<int16_t>(UINT64_MAX), INT16_MAX);
    EXPECT_EQ(saturatingCast<uint16_t>(-1), 0);
    EXPECT_EQ(saturatingCast<uint64_t>(INT64_MAX), uint64_t{INT64_MAX});
}

TEST(SegmentClip, GivesThePartOfASegmentWithinTheBoxOrNoneThatMissesIt) {
    struct Point {
        double x, y;
    };
    struct Case {
        const char* name;
        Point from, to;
        std::optional<std::pair<double, double>> within;
    };
    const woxClipBox box{0, 0, 10, 10};
    const Case cases[] = {
        {"wholly inside", {2, 2}, {8, 5}, std::pair{0.0, 1.0}},
        {"across the box", {-10, 5}, {20, 5}, std::pair{1.0 / 3, 2.0 / 3}},
        {"from inside out through a corner", {5, 5}, {15, 15}, std::pair{0.0, 0.5}},
        {"along an edge", {0, -5}, {0, 5}, std::pair{0.5, 1.0}},
        {"parallel to a side, beyond it", {-1, 2}, {-1, 8}, std::nullopt},
        {"past a corner", {8, 13}, {13, 8}, std::nullopt},
        {"short of the box", {-5, 5}, {-1, 5}, std::nullopt},
        {"a point inside", {3, 3}, {3, 3}, std::pair{0.0, 1.0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segmentWithin(box, c.from, c.to), c.within) << c.name;
    }
    EXPECT_TRUE(box.holds(Point{10, 0}));
    EXPECT_FALSE(box.holds(Point{10, -0.5}));
}

TEST(Text, FormatsAnyLengthAndSurvivesSelfAssignment) {
    const std::string longText(1000, 'x');
    woxNullableText text = formatText("%s%d", longText.c_str(), 7);
    text = text.get();
    EXPECT_EQ(text.view(), longText + "7");
}

TEST(Text, ComparesAndFindsTextsThatMayBeNull) {
    EXPECT_TRUE(equalsIgnoringCase("Stdin", "STDIN"));
    EXPECT_FALSE(equalsIgnoringCase(static_cast<const char*>(nullptr), ""));
    EXPECT_FALSE(equalsIgnoringCase("stdin", static_cast<const char*>(nullptr)));
    EXPECT_TRUE(equalsIgnoringCase("", ""));
    EXPECT_FALSE(equalsIgnoringCase("Identity", "identity-H"));
    EXPECT_FALSE(equalsIgnoringCase("Identity-H", "identity"));
    EXPECT_FALSE(equalsIgnoringCase("", "a"));
    EXPECT_FALSE(equalsIgnoringCase("[", "{"));
    const char* text = "Times-BoldItalic";
    EXPECT_EQ(findIgnoringCase(text, "bold"), text + 6);
    EXPECT_EQ(findIgnoringCase(text, ""), text);
    EXPECT_EQ(findIgnoringCase(text, "oblique"), nullptr);
    EXPECT_EQ(findIgnoringCase("", "a"), nullptr);
    EXPECT_EQ(findIgnoringCase(nullptr, ""), nullptr);
}

// A value is made once for equal bytes, and anew for other bytes of the same length; the bytes that came last are
// kept within the bound, and bytes beyond it push out nothing.
TEST(RecentlyMade, MakesAValueOnceForEqualBytesWithinItsBound) {
    woxRecentlyMade<std::string> recent(8);
    std::vector<std::string> made;
    const auto of = [&](const std::string& bytes) {
        return recent.of(bytes, [&](std::string_view given) {
            made.emplace_back(given);
            return "made of " + std::string(given);
        });
    };
    const struct {
        std::string bytes;
        bool makes;
    } steps[] = {
        {"abcd", true},       //
        {"abcd", false},      // kept
        {"abce", true},       // as long, other bytes
        {"abcd", false},      // both kept: 8 bytes
        {"123456789", true},  // beyond the bound
        {"123456789", true},  // and not kept
        {"abce", false},      // nor did it push out what was kept
        {"xy", true},         // pushes out the one used longest ago
        {"abcd", true},       //
        {"xy", false},        //
    };
    for (const auto& step : steps) {
        const size_t before = made.size();
        EXPECT_EQ(of(step.bytes), "made of " + step.bytes);
        EXPECT_EQ(made.size() > before, step.makes) << step.bytes;
    }
}

// Values that take far more memory than their bytes are bounded in number too: the one used longest ago goes first.
TEST(RecentlyMade, KeepsNoMoreValuesThanItsCount) {
    woxRecentlyMade<std::string> recent(1024, 2);
    int made = 0;
    const auto of = [&](std::string_view bytes) {
        recent.of(bytes, [&](std::string_view given) {
            ++made;
            return std::string(given);
        });
    };
    for (const char* bytes : {"a", "b", "a", "c"}) of(bytes);
    ASSERT_EQ(made, 3);
    of("a");  // kept: "b" was used longest ago and went for "c"
    EXPECT_EQ(made, 3);
    of("b");
    EXPECT_EQ(made, 4);
}

// A value that must hold its bytes, such as a face that a font library reads from them, is made of the bytes that
// are kept: the program of a font is held once, however long the value outlives its place among those kept.
TEST(RecentlyMade, GivesAValueThatTakesThemTheBytesItKeeps) {
    using Bytes = std::shared_ptr<const std::string>;
    woxRecentlyMade<Bytes> recent(8);
    const auto held = [](const Bytes& bytes) { return bytes; };
    const Bytes first = recent.of("abcd", held);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "abcd");
    // The value's bytes and the key's are one: held by the cache and by the value alone.
    EXPECT_EQ(first.use_count(), 3);
    EXPECT_EQ(recent.of(std::string("abcd"), held), first);
    // Pushed out, the bytes stay with the value that holds them.
    recent.of("123456", held);
    recent.of("7890", held);
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(*first, "abcd");
    // Bytes beyond the bound are made into a value that holds them too.
    EXPECT_EQ(*recent.of("123456789", held), "123456789");
}

TEST(TempFile, LeavesNothingBehindAndFollowsNoLink) {
    const test::TempDir dir;
    EXPECT_TRUE(std::filesystem::exists(woxTempFile::create(dir.path(), ".pdf")->path()));
    const woxFileHandle unnamed = woxTempFile::createUnnamed(dir.path());
    EXPECT_TRUE(unnamed);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    std::filesystem::create_symlink(dir.write("victim", "precious"), dir / "link");
    EXPECT_FALSE(createFileNoFollow((dir / "link").c_str()));
    EXPECT_EQ(test::readFile(dir / "victim"), "precious");
}

namespace {

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

}  // namespace

TEST(PendingFile, GetsItsNameOnlyWhenComplete) {
    const test::TempDir dir;
    const std::string path = dir.write("out.pdf", "earlier");
    {
        std::optional<woxPendingFile> file = woxPendingFile::create(path);
        ASSERT_TRUE(file);
        std::fputs("half", file->file());
        std::fflush(file->file());
        EXPECT_EQ(test::readFile(path), "earlier");
        EXPECT_EQ(namesIn(dir.path()).size(), 2u);
    }
    EXPECT_EQ(test::readFile(path), "earlier");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.pdf"});

    std::optional<woxPendingFile> file = woxPendingFile::create(dir / "new.pdf");
    std::fputs("whole", file->file());
    EXPECT_FALSE(std::filesystem::exists(dir / "new.pdf"));
    EXPECT_TRUE(file->commit());
    EXPECT_EQ(test::readFile(dir / "new.pdf"), "whole");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"new.pdf", "out.pdf"}));
}

// Whoever may write into an output directory must not make a run write a file elsewhere.
TEST(PendingFile, ReplacesALinkAtItsNameAndLeavesWhatItLeadsToAlone) {
    const test::TempDir dir, elsewhere;
    const std::string victim = elsewhere.write("victim", "precious");
    elsewhere.write("folder/kept", "kept");
    const struct {
        const char* what;
        std::string target;
    } cases[] = {
        {"a file", victim},
        {"a file that is not there", elsewhere / "planted"},
        {"a directory", elsewhere / "folder"},
    };
    for (const auto& link : cases) {
        SCOPED_TRACE(link.what);
        const std::string path = dir / "out.pdf";
        std::filesystem::remove(path);
        std::filesystem::create_symlink(link.target, path);

        std::optional<woxPendingFile> failed = woxPendingFile::create(path);
        ASSERT_TRUE(failed);
        std::fputs("half", failed->file());
        failed->discard();
        EXPECT_TRUE(std::filesystem::is_symlink(path));

        std::optional<woxPendingFile> file = woxPendingFile::create(path);
        ASSERT_TRUE(file);
        std::fputs("whole", file->file());
        ASSERT_TRUE(file->commit());
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        EXPECT_EQ(test::readFile(path), "whole");
        EXPECT_EQ(test::readFile(victim), "precious");
        EXPECT_EQ(test::readFile(elsewhere / "folder/kept"), "kept");
        EXPECT_FALSE(std::filesystem::exists(elsewhere / "planted"));
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.pdf"});
    }
}

TEST(PendingFile, WritesADeviceInPlaceAndTellsWhyItFailed) {
    const test::TempDir dir;
    std::filesystem::create_symlink("/dev/full", dir / "full.pdf");
    std::optional<woxPendingFile> full = woxPendingFile::create(dir / "full.pdf");
    ASSERT_TRUE(full);
    std::fputs("bytes", full->file());
    EXPECT_FALSE(full->commit());
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "full.pdf"));

    EXPECT_FALSE(woxPendingFile::create(dir / "missing/out.pdf"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"full.pdf"});
}

namespace {

/// Writes a file of that name whole and commits it, which within an open set hands it to the set.
void commitWhole(const std::string& path, const char* text) {
    std::optional<woxPendingFile> file = woxPendingFile::create(path);
    ASSERT_TRUE(file);
    std::fputs(text, file->file());
    ASSERT_TRUE(file->commit());
}

}  // namespace

// A print file and its resource file, or a page and its pictures, are found together or not at all.
TEST(PendingSet, NamesItsFilesTogetherAndLeavesNoneOfThemWhenItFails) {
    const test::TempDir dir;
    const std::string main = dir.write("out.afp", "earlier"), companion = dir.write("out.rgp", "earlier");
    {
        woxPendingSet set;
        commitWhole(companion, "new");
        commitWhole(main, "new");
        EXPECT_EQ(test::readFile(main), "earlier");
        EXPECT_EQ(test::readFile(companion), "earlier");
    }
    // Uncommitted, the set leaves the earlier files and none of its own.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"out.afp", "out.rgp"}));
    EXPECT_EQ(test::readFile(main), "earlier");
    {
        woxPendingSet set;
        commitWhole(main, "new");
        commitWhole(companion, "new");
        ASSERT_TRUE(set.commit(main));
    }
    EXPECT_EQ(test::readFile(main), "new");
    EXPECT_EQ(test::readFile(companion), "new");
    // A file committed after the set is closed gets its name at once.
    commitWhole(dir / "alone.txt", "alone");
    EXPECT_EQ(test::readFile(dir / "alone.txt"), "alone");

    // A companion that cannot get its name: the main file is not named either, and no temporary file stays.
    std::filesystem::remove(companion);
    std::filesystem::create_directories(dir / "out.rgp/held");
    woxPendingSet set;
    commitWhole(main, "newer");
    {
        std::optional<woxPendingFile> file = woxPendingFile::create(companion);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->commit());
    }
    EXPECT_FALSE(set.commit(main));
    EXPECT_NE(errno, 0);
    EXPECT_FALSE(std::filesystem::exists(main));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"alone.txt", "out.rgp"}));
}

// Another user's link to a device must not make the output go into it, as their pipe would hand it to them.
TEST(PendingFile, ReplacesALinkToADeviceThatAnotherUserMade) {
    const test::TempDir dir;
    const std::string path = dir / "out.pdf";
    std::filesystem::create_symlink("/dev/null", path);
    constexpr uid_t kNobody = 65534, kClerk = 1000;
    EXPECT_FALSE(woxPendingFile::isTrustedOwner(kNobody, kClerk));
    EXPECT_TRUE(woxPendingFile::isTrustedOwner(kClerk, kClerk));
    EXPECT_TRUE(woxPendingFile::isTrustedOwner(0, kClerk));
    // Only the superuser can give a link away; as anyone else, the link stays the user's own and is written into.
    const bool givenAway = lchown(path.c_str(), kNobody, kNobody) == 0;

    std::optional<woxPendingFile> file = woxPendingFile::create(path);
    ASSERT_TRUE(file);
    std::fputs("whole", file->file());
    ASSERT_TRUE(file->commit());
    EXPECT_EQ(std::filesystem::is_symlink(path), !givenAway);
    if (givenAway) {
        EXPECT_EQ(test::readFile(path), "whole");
    }
}

TEST(Unfinished, RemovesFilesAndWholeDirectoriesButNothingForgotten) {
    const test::TempDir dir;
    const std::string kept = dir.write("kept", "x");
    dir.write("cache/deep/er/file", "x");
    dir.write("cache/file", "x");
    woxUnfinished::add(kept);
    woxUnfinished::forget(kept);
    woxUnfinished::add(dir / "cache");
    std::optional<woxPendingFile> output = woxPendingFile::create(dir / "out.pdf");
    // What a script writes under this process's temporary names goes too, but not another process's file.
    const std::string process = std::to_string(getpid());
    dir.write("scripted/.page.html." + process + ".part", "x");
    dir.write("scripted/.page.html." + process + "-3.part", "x");
    dir.write("scripted/.page.html.1" + process + ".part", "x");
    dir.write("scripted/page.html", "x");
    woxUnfinished::addPartsOf(dir / "scripted");
    woxUnfinished::removeAll();
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"kept", "scripted"}));
    EXPECT_EQ(namesIn(dir / "scripted"), (std::vector<std::string>{".page.html.1" + process + ".part", "page.html"}));
}

namespace {

// More files than a run of the list's first size holds, as a long spool parks.
constexpr int kManyFiles = 4096 + 1904;

std::vector<std::string> writeMany(const test::TempDir& dir) {
    std::vector<std::string> paths;
    for (int number = 0; number < kManyFiles; ++number) {
        paths.push_back(dir.write("page_" + std::to_string(number) + ".afp", "x"));
    }
    return paths;
}

}  // namespace

TEST(Unfinished, LooksOnDiskNoMoreOftenThanNamesAreAdded) {
    const test::TempDir dir;
    const std::vector<std::string> paths = writeMany(dir);
    const size_t before = woxUnfinished::diskChecks();
    for (const std::string& path : paths) woxUnfinished::add(path);
    EXPECT_LE(woxUnfinished::diskChecks() - before, 2 * paths.size());
    for (const std::string& path : paths) woxUnfinished::forget(path);
}

TEST(Unfinished, AStoppedRunLeavesNothingHoweverManyFilesItHeld) {
    const test::TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::vector<std::string> paths = writeMany(dir);
        for (const std::string& path : paths) woxUnfinished::add(path);
        // Forgotten files are finished ones and stay; their slots are used again.
        for (size_t at = 0; at < paths.size(); at += 1000) woxUnfinished::forget(paths[at]);
        woxUnfinished::add(dir.write("late.afp", "x"));
        woxUnfinished::removeOnStopSignals();
        raise(SIGTERM);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    std::vector<std::string> kept;
    for (int number = 0; number < kManyFiles; number += 1000) kept.push_back("page_" + std::to_string(number) + ".afp");
    std::ranges::sort(kept);
    EXPECT_EQ(namesIn(dir.path()), kept);
}
