#include <gtest/gtest.h>

#include <gmock/gmock.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Converter.h"

namespace {

struct Road {
    const char* name;
    const char* input;
    std::vector<std::string> options;
};

// Names that the next run gives again: page images and index files are named by a pattern without the run's token.
const char* const kFixedPageNames = "-fnpt:\"%s.%ld.%ld\",SPOOLNAME,DOCID,PAGEID";
const char* const kFixedDocumentNames = "-fnpt:\"%s.%ld\",SPOOLNAME,DOCID";

const Road kRoads[] = {
    {"PDF", "statements.afp", {"-PDF"}},
    {"PDF/A", "statements.afp", {"-PDFA"}},
    {"PDF/UA", "letter.afp", {"-PDFUA"}},
    {"AFP with its resource group", "images.pdf", {"-AFP"}},
    {"TIFF", "statements.afp", {"-TIFF", "-G4"}},
    {"PNG pages", "letter.afp", {"-PNG", kFixedPageNames}},
    {"JPEG pages", "letter.afp", {"-JPEG", kFixedPageNames}},
    {"GIF pages", "letter.afp", {"-GIF", kFixedPageNames}},
    {"ASCII", "statements.afp", {"-ASCII"}},
    {"HTML with its pictures", "images.afp", {"-HTML"}},
    {"XML indexes", "statements.afp", {"-DOC_INDEX:xml", kFixedDocumentNames}},
    {"CSV indexes", "statements.afp", {"-DOC_INDEX:csv", kFixedDocumentNames}},
};

// Anyone who may write into a shared output directory must not make a run overwrite a file elsewhere.
TEST(OutputLinks, AreReplacedOnEveryRoadAndWhatTheyLeadToIsLeftAlone) {
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        test::Converter converter;
        std::vector<std::string> arguments = road.options;
        arguments.push_back(test::samplePath(road.input));
        ASSERT_EQ(converter.run(arguments).status, 0);
        const std::vector<std::string> names = converter.outputs();
        ASSERT_FALSE(names.empty());

        const test::TempDir elsewhere;
        for (const std::string& name : names) {
            std::filesystem::remove(converter.outputPath(name));
            std::filesystem::create_symlink(elsewhere.write(name, "precious"), converter.outputPath(name));
        }
        const test::ProcessResult result = converter.run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(converter.outputs(), names);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(converter.outputPath(name))));
            EXPECT_GT(std::filesystem::file_size(converter.outputPath(name)), 0u);
            EXPECT_EQ(test::readFile(elsewhere / name), "precious");
        }
    }
}

// A device is written into only through a link of the user's own: another user's would choose where the pages go.
TEST(OutputLinks, ToADeviceAreReplacedWhenAnotherUserMadeThem) {
    constexpr uid_t kNobody = 65534;
    for (const Road& road : {kRoads[0], kRoads[9]}) {
        SCOPED_TRACE(road.name);
        test::Converter converter;
        std::vector<std::string> arguments = road.options;
        arguments.push_back(test::samplePath(road.input));
        ASSERT_EQ(converter.run(arguments).status, 0);
        const std::vector<std::string> names = converter.outputs();
        // Only the superuser can give a link away; anyone else's stays their own and is written into, as /dev/null.
        bool givenAway = true;
        for (const std::string& name : names) {
            const std::string path = converter.outputPath(name);
            std::filesystem::remove(path);
            std::filesystem::create_symlink("/dev/null", path);
            givenAway = lchown(path.c_str(), kNobody, kNobody) == 0 && givenAway;
        }
        const test::ProcessResult result = converter.run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const std::filesystem::path output = converter.outputPath(name);
            EXPECT_EQ(std::filesystem::is_regular_file(std::filesystem::symlink_status(output)), givenAway);
            if (givenAway) {
                EXPECT_GT(std::filesystem::file_size(output), 0u);
            }
        }
    }
}

// The numbered directories of a run are made in the output directory too: a link at such a name must not lead the
// documents elsewhere.
TEST(OutputLinks, AtANumberedDirectoryGiveWayToADirectoryOfTheRun) {
    test::Converter converter;
    const test::TempDir elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.path(), converter.outputPath("00"));
    const test::ProcessResult result = converter.run({"-DOC", "-dc:1", test::samplePath("statements.afp")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(converter.outputPath("00"))));
    EXPECT_EQ(converter.outputs().size(), 1u);
    EXPECT_TRUE(test::filesIn(elsewhere.path()).empty());
}

// The console file of -ncm has a name that anyone can foresee, in a directory that others may write.
TEST(OutputLinks, AreNotWrittenThroughByTheConsoleFile) {
    test::Converter converter;
    const std::string precious = converter.dir.write("precious", "precious");
    // Links for the seconds in which the run may name its file.
    const auto now = std::chrono::system_clock::now();
    for (int second = 0; second < 10; ++second) {
        const std::time_t at = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(second));
        char name[64];
        std::strftime(name, sizeof name, "zul_msg_%Y%m%d_%H%M%S.txt", std::localtime(&at));
        std::filesystem::create_symlink(precious, converter.dir / name);
    }
    const test::ProcessResult result = converter.run({"-ncm", test::samplePath("letter.afp")});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(test::readFile(precious), "precious");

    std::string console;
    for (const auto& entry : std::filesystem::directory_iterator(converter.dir.path())) {
        if (entry.path().filename().string().starts_with("zul_msg_") && !entry.is_symlink()) {
            console += test::readFile(entry.path());
        }
    }
    EXPECT_THAT(console, ::testing::HasSubstr("letter.afp"));
}

}  // namespace
