#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxModcaIds.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/Converter.h"

// An output that comes with files of its own (a print file with its resource file, a page with its pictures) is
// found only beside the files of its own run, however runs of one output name overlap.

namespace {

using namespace test;
using namespace test::afp;

/// Which of the two runs, A or B, wrote a file, or a mark of the run that two files of one run share; nothing when
/// the file is not there. `ofB` is the same file as run B alone wrote it.
using RunOf = std::function<std::optional<char>(const std::string& path, const std::string& ofB)>;

struct PairedRoad {
    const char* name;
    std::vector<std::string> options;
    const char* main;
    std::vector<const char*> companions;
    RunOf runOfMain;
    RunOf runOfCompanion;
};

/// A page that shows the run's letter and a page segment named after it, in which a square of a size of its own, in
/// a page group that an index tells by the letter.
std::string inputOfRun(char run) {
    const std::string letter = std::string("RUN") + run;
    const std::string segmentName = "S1" + letter;
    const std::string segment = enclosed(FieldId::BeginPageSegment, segmentName, imSquare(run == 'A' ? 32 : 96));
    const std::string include = field(FieldId::IncludePageSegment, name(segmentName) + u24(480) + u24(960));
    const std::string tag = field(FieldId::TagLogicalElement, triplet(0x02, u8(0x0B) + u8(0) + ebcdic("Account")) +
                                                                  triplet(0x36, u16(0) + ebcdic(letter)));
    return resourceGroup(segment) + document(pageGroup("G1", tag + page("P1", text(letter) + include)));
}

std::optional<std::string> contentOf(const std::string& path) {
    if (!std::filesystem::exists(path)) return std::nullopt;
    return readFile(path);
}

/// The run whose page segment a print or resource file names.
std::optional<char> runBySegmentName(const std::string& path, const std::string&) {
    const std::optional<std::string> bytes = contentOf(path);
    if (!bytes) return std::nullopt;
    for (const char run : {'A', 'B'}) {
        if (bytes->find(ebcdic(std::string("S1RUN") + run)) != std::string::npos) return run;
    }
    return '?';
}

std::optional<char> runByWord(const std::string& path, const std::string&) {
    const std::optional<std::string> text = contentOf(path);
    if (!text) return std::nullopt;
    for (const char run : {'A', 'B'}) {
        if (text->find(std::string("RUN") + run) != std::string::npos) return run;
    }
    return '?';
}

std::optional<uint32_t> pictureWidth(const std::string& path) {
    const std::optional<std::string> png = contentOf(path);
    if (!png || png->size() < 24) return std::nullopt;
    const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>((*png)[at])); };
    return byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19);
}

/// An index and the output that it describes are told by size: the size that the index states, and the output's.
std::optional<char> runByStatedSize(const std::string& path, const std::string&) {
    static const std::regex kSize(R"re(<Index [^>]*Size="(\d+)")re");
    const std::optional<std::string> index = contentOf(path);
    if (!index) return std::nullopt;
    std::smatch size;
    return std::regex_search(*index, size, kSize) ? static_cast<char>(std::stoul(size[1]) % 251) : '?';
}

std::optional<char> runBySize(const std::string& path, const std::string&) {
    if (!std::filesystem::exists(path)) return std::nullopt;
    return static_cast<char>(std::filesystem::file_size(path) % 251);
}

/// The run whose square a picture shows, by its width: run B's square is three times as wide as run A's.
std::optional<char> runByPictureWidth(const std::string& path, const std::string& ofB) {
    if (!std::filesystem::exists(path)) return std::nullopt;
    const std::optional<uint32_t> width = pictureWidth(path), widthOfB = pictureWidth(ofB);
    if (!width || !widthOfB) return '?';
    return *width == *widthOfB ? 'B' : *width * 3 == *widthOfB ? 'A' : '?';
}

const PairedRoad kRoads[] = {
    {"AFP with its resource file", {"-AFP"}, "spool.afp", {"spool.rgp"}, runBySegmentName, runBySegmentName},
    {"AFP with the resource file of the run",
     {"-AFP", "-rgp:1"},
     "spool.afp",
     {"spool.rgp"},
     runBySegmentName,
     runBySegmentName},
    {"HTML with its picture", {"-HTML"}, "spool.html", {"spool_picture1.png"}, runByWord, runByPictureWidth},
    // The index comes last: its reader finds the document through it.
    {"PDF with its index",
     {"-PDF", "-DOC_INDEX:xml", "-fnpt:\"%s.%ld\",SPOOLNAME,DOCID"},
     "spool.1.xml",
     {"spool.1.pdf"},
     runByStatedSize,
     runBySize},
    {"AFP with its index",
     {"-AFP", "-DOC_INDEX:xml", "-fnpt:\"%s.%ld\",SPOOLNAME,DOCID"},
     "spool.1.xml",
     {"spool.1.afp"},
     runByStatedSize,
     runBySize},
};

/// Describes what a reader finds in the directory: the run of each file, and whether they come from one run. The main
/// file may be missing only where `mainMayBeMissing`.
::testing::AssertionResult isOneRunsSet(const PairedRoad& road, const std::filesystem::path& directory,
                                        bool mainMayBeMissing) {
    const std::filesystem::path ofB = directory.parent_path() / "alone";
    const std::optional<char> main = road.runOfMain(directory / road.main, ofB / road.main);
    if (!main) {
        if (mainMayBeMissing) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << road.main << " is missing";
    }
    for (const char* companion : road.companions) {
        const std::optional<char> run = road.runOfCompanion(directory / companion, ofB / companion);
        if (run != main) {
            const auto label = [](std::optional<char> mark) {
                return !mark                 ? std::string("none")
                       : std::isupper(*mark) ? std::string(1, *mark)
                                             : std::to_string(static_cast<unsigned char>(*mark));
            };
            return ::testing::AssertionFailure()
                   << road.main << " of run " << label(main) << " beside " << companion << " of run " << label(run);
        }
    }
    return ::testing::AssertionSuccess();
}

// Run A is held just after its first rename of an output; then the directory is looked at, and run B converts the
// other input to the same names. Neither at that moment nor after both have ended is a file beside one of another run.
TEST(SameNameRuns, NeverLeaveAnOutputBesideTheCompanionOfAnotherRun) {
    for (const PairedRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        Converter converter;
        converter.dir.write("inA/spool.afp", inputOfRun('A'));
        converter.dir.write("inB/spool.afp", inputOfRun('B'));
        std::vector<std::string> seed = road.options;
        // The run of B before them leaves a whole set of its own, so that run A replaces files that are there.
        seed.push_back(converter.dir / "inB/spool.afp");
        ASSERT_EQ(converter.run(seed).status, 0);
        std::filesystem::copy(converter.dir / "out", converter.dir / "alone");
        ASSERT_TRUE(isOneRunsSet(road, converter.dir / "out", false));

        std::string endings;
        for (const char* name : road.companions)
            endings += std::string(" ") + std::filesystem::path(name).extension().string();
        endings += " " + std::filesystem::path(road.main).extension().string();
        std::string options;
        for (const std::string& option : road.options) options += " '" + option + "'";
        const std::string convert = "\"$0\"" + options + " -op:\"$PWD/out/\" -lp:\"$PWD/log/\"";
        const std::string script =
            "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"\n"
            "PAUSE_AFTER_RENAME=\"$PWD/hold\" PAUSE_AFTER_RENAME_TO=\"" +
            endings + "\" LD_PRELOAD=\"$1\" " + convert +
            " inA/spool.afp >/dev/null 2>&1 & a=$!\n"
            "i=0; while [ ! -e hold.paused ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\n"
            "cp -r out seen\n" +
            "(" + convert +
            " inB/spool.afp >/dev/null 2>&1; echo $? > statusB) &\n"
            // Run B ends at once unless it waits for run A, which it then does as long as A is held.
            "i=0; while [ ! -e statusB ] && [ $i -lt 300 ]; do sleep 0.01; i=$((i+1)); done\n"
            "touch hold.go; wait $a; echo $? > statusA; wait\n";
        const ProcessResult ran = run({"env", "-C", converter.dir.path(), "sh", "-c", script, programPath("skarvel"),
                                       PAUSE_AFTER_RENAME_LIBRARY});
        ASSERT_EQ(ran.status, 0) << ran.err;
        ASSERT_TRUE(std::filesystem::exists(converter.dir / "hold.paused")) << "run A made no rename to hold at";
        EXPECT_EQ(readFile(converter.dir / "statusA"), "0\n");
        EXPECT_EQ(readFile(converter.dir / "statusB"), "0\n");
        EXPECT_TRUE(isOneRunsSet(road, converter.dir / "seen", true)) << "while run A was held";
        EXPECT_TRUE(isOneRunsSet(road, converter.dir / "out", false)) << "after both runs";
    }
}

}  // namespace
