#include <gtest/gtest.h>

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

}  // namespace
