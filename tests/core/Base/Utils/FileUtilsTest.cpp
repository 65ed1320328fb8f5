#include <gmock/gmock.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "tests/support/Console.h"
#include "tests/support/Paths.h"

namespace {

namespace fs = std::filesystem;
using testing::MatchesRegex;

class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name), previous_(std::getenv(name)) {
        setenv(name, value.c_str(), true);
    }
    ~ScopedVariable() { previous_ ? setenv(name_, previous_.get(), true) : unsetenv(name_); }

private:
    const char* name_;
    woxNullableText previous_;
};

TEST(PathTexts, AreTakenApart) {
    constexpr struct {
        const char *path, *directory, *lastDirectory, *stem, *extension;
    } kCases[] = {
        {"/a/b/report.final.pdf", "/a/b/", "b", "report.final", "pdf"},
        {"a.d/file", "a.d/", "a.d", "file", "d/file"},
        {"/.profile", "/", "", "", "profile"},
        {"name.", nullptr, nullptr, "name", nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& c : kCases) {
        EXPECT_STREQ(woxUtils::getPathString(c.path).get(), c.directory);
        EXPECT_STREQ(woxUtils::getLastSubDirectory(c.path).get(), c.lastDirectory);
        EXPECT_STREQ(woxUtils::getFileNameOnly(c.path, false).get(), c.stem);
        EXPECT_STREQ(woxUtils::getFileExtension(c.path), c.extension);
    }
    EXPECT_FALSE(woxUtils::hasWildcards("a*/b"));
    EXPECT_TRUE(woxUtils::isAbsolutePath(R"(\\host)"));
    EXPECT_FALSE(woxUtils::isAbsolutePath(R"(\dir)"));
}

TEST(PathTexts, GetOneSlashButNeverBecomeTheRoot) {
    char path[4] = "a";
    EXPECT_STREQ(woxUtils::checkAndAddSlash(woxUtils::checkAndAddSlash(path)), "a/");
    woxString empty, padded("a/", 5);
    EXPECT_STREQ(woxUtils::checkAndAddSlash(&empty)->getValue(), "");
    EXPECT_STREQ(woxUtils::checkAndAddSlash(&padded)->getValue(), "a/");
}

TEST(Files, StatusGoesByTheOwnersModeBits) {
    const test::TempDir directory;
    const std::string path = directory.write("d/a.afp", "abc");
    EXPECT_TRUE(woxUtils::isFile((directory / "d\\a.afp").c_str()));
    EXPECT_TRUE(woxUtils::isFileExists("a.afp", (directory / "d/").c_str()));
    EXPECT_FALSE(woxUtils::isFileExists("a.afp", (directory / "d").c_str()));
    EXPECT_EQ(woxUtils::getFileSize(path.c_str()), 3);
    EXPECT_EQ(woxUtils::getFileSize(directory.path().c_str()), 0);

    chmod(path.c_str(), 0244);
    EXPECT_EQ(woxUtils::getFileSize(path.c_str()), 0);
}

TEST(Files, DateIsUniversalAndTimeIsLocal) {
    const test::TempDir directory;
    const std::string path = directory.write("a", "");
    const utimbuf lateEvening = {1709335800, 1709335800};
    utime(path.c_str(), &lateEvening);

    const ScopedVariable zone("TZ", "CET-1");
    EXPECT_EQ(woxUtils::getFileDate(path.c_str()), "2024-03-01");
    EXPECT_EQ(woxUtils::getFileTime(path.c_str()), "00:30:00");
}

TEST(Files, AreWrittenAndReadWhole) {
    const test::TempDir directory;
    const std::string path = directory / "a";
    const woxBytes data = {1, 0, 2};
    EXPECT_EQ(woxUtils::writeFile(path.c_str(), data), 1);
    EXPECT_EQ(woxUtils::readFile(path.c_str()), data);

    EXPECT_EQ(woxUtils::closeFile(woxUtils::openFile(directory.path().c_str(), "a", 'W')), 0);
    EXPECT_EQ(woxUtils::readFile(path.c_str()), std::nullopt);
    EXPECT_EQ(woxUtils::deleteFile(path.c_str()), 1);
    EXPECT_EQ(woxUtils::deleteFile(path.c_str()), 0);
}

TEST(Files, FailuresAreReported) {
    EXPECT_EQ(woxUtils::writeFile("/dev/full", asBytes("abc")), -1);

    test::ConsoleCapture console;
    EXPECT_FALSE(woxUtils::openFile("/no/such", 'r'));
    woxFileHandle full = woxUtils::openFile("/dev/full", 'w');
    std::fputs("abc", full.get());
    EXPECT_EQ(woxUtils::closeFile(std::move(full), "/dev/full"), EOF);
    EXPECT_EQ(console.take(),
              "Warning! Unable to open file /no/such: No such file or directory\n"
              "Warning! cannot close the file /dev/full: No space left on device\n");
}

TEST(Directories, AreMadeAlongAPath) {
    const test::TempDir directory;
    EXPECT_EQ(woxUtils::makePath((directory / "out/a/b/").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(directory / "out/a/b"));
    EXPECT_EQ(woxUtils::makePath((directory.write("file", "") + "/below").c_str()), woxUtils::kNotADirectory);
    EXPECT_EQ(woxUtils::makePath(std::string(4096, 'x').c_str()), woxUtils::kPathTooLong);
}

TEST(Directories, TakeThePermissionsOfTheirParent) {
    const test::TempDir directory;
    fs::permissions(directory.path(), fs::perms::owner_all);
    const std::string path = directory / "new//";
    EXPECT_EQ(woxUtils::makeDirectory(path.c_str()), 0);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all);
    EXPECT_EQ(woxUtils::makeDirectory(path.c_str()), 0);
    EXPECT_EQ(woxUtils::makeDirectory((directory / "missing/new").c_str()), -1);
}

TEST(Directories, AreRemovedWithoutFollowingLinks) {
    const test::TempDir directory;
    const std::string outside = directory.write("outside/kept", ""), tree = directory / "tree";
    const std::string upper = directory.write("tree/file", ""), lower = directory.write("tree/sub/file", "");
    fs::create_directory_symlink(directory / "outside", directory / "tree/sub/link");

    EXPECT_EQ(woxUtils::removeDirectory(tree.c_str(), false), -1);
    EXPECT_FALSE(fs::exists(upper));
    EXPECT_TRUE(fs::exists(lower));

    EXPECT_EQ(woxUtils::removeDirectory(tree.c_str(), true), 0);
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(woxUtils::removeDirectory(tree.c_str(), true), woxUtils::kCannotOpenDirectory);
}

TEST(Directories, TheTemporaryOneIsTheFirstWritableCandidate) {
    const test::TempDir readOnly, writable;
    fs::permissions(readOnly.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const ScopedVariable first("TMP", readOnly.path()), second("TMPDIR", writable.path());
    EXPECT_EQ(woxUtils::getSystemTempPath().view(), writable.path() + "/");
}

TEST(UniqueNames, CountFromTheStartOfAnInput) {
    woxUtils::uiUniqueFileCount = woxUtils::uiResGlobalID = 0;
    woxUtils::iLastImgNrThe = 11;
    woxUtils::iSpoolCount = 3;
    EXPECT_EQ(woxUtils::getUniqueImageId(), "Img0003000012");
    EXPECT_EQ(woxUtils::getUniqueGlobalID(true), "MF1");
    EXPECT_EQ(woxUtils::getUniqueGlobalID(false), "MC2");

    const std::string tag = woxUtils::getProcessId();
    EXPECT_THAT(tag, MatchesRegex("file[A-Za-z0-9]{6}"));
    EXPECT_EQ(woxUtils::generateUniqueFileName("out", "pdf", 7).view(), "out_" + tag + ".7.pdf");
    EXPECT_EQ(woxUtils::generateUniqueFileName("out", "pdf", 0).view(), "out_" + tag + ".1.pdf");
}

TEST(UniqueNames, UuidsAreOfVersionOne) {
    const woxNullableText uuid = woxUtils::generateMACUUID();
    EXPECT_THAT(uuid.get(), MatchesRegex("[-0-9a-f]{14}1[-0-9a-f]{21}"));
    EXPECT_NE(uuid, woxUtils::generateMACUUID());
}

TEST(MimeTypes, IgnoreCaseAndDefaultToPdf) {
    EXPECT_STREQ(woxUtils::getMimeType("Tiff"), "image/tiff");
    EXPECT_STREQ(woxUtils::getMimeType(nullptr), "application/pdf");
    EXPECT_STREQ(woxUtils::getMimeType("gif"), "");
}

TEST(Preview, HandsTheViewerThePathAsItsOneArgument) {
    const test::TempDir directory;
    const std::string viewer =
        directory.write("acroread", "#!/bin/sh\nprintf '<%s>' \"$@\" >\"$0.new\" && mv \"$0.new\" \"$0.args\"\n");
    fs::permissions(viewer, fs::perms::owner_all);
    const ScopedVariable path("PATH", directory.path() + ":" + orEmpty(std::getenv("PATH")));

    woxUtils::preview("-a b;touch x.pdf");
    for (int i = 0; i < 3000 && !fs::exists(viewer + ".args"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(test::readFile(viewer + ".args"), "<./-a b;touch x.pdf>");
}

}  // namespace
