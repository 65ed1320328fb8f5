#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Base/woxFileInfo.h"
#include "tests/support/Paths.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class FileInfo : public testing::Test {
protected:
    FileInfo() {
        for (const char* name : {"d/A.AFP", "d/b.afp", "d/c.txt", "d/C.TXT", "top"}) directory_.write(name, "x");
        std::filesystem::current_path(directory_.path());
    }
    ~FileInfo() override { std::filesystem::current_path(previous_); }

    static woxFileInfo expand(std::initializer_list<const char*> names, bool strict) {
        auto list = std::make_unique<woxFileInfo::NameList>(true);
        for (const char* name : names) list->addCopy(name);
        return {std::move(list), strict};
    }

    static std::vector<std::string> filesOf(woxFileInfo info) {
        std::vector<std::string> files;
        for (const char* file = info.getFirst(); file; file = info.getNext()) files.push_back(file);
        EXPECT_EQ(info.getNext(), nullptr);
        return files;
    }

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
    test::TempDir directory_;
};

TEST_F(FileInfo, MatchesNamesAndPatternsRegardlessOfCase) {
    EXPECT_THAT(filesOf({"d/*.afp", true}), UnorderedElementsAre("d/A.AFP", "d/b.afp"));
    EXPECT_THAT(filesOf({"*", true}), UnorderedElementsAre("./.", "./..", "./d", "./top"));
    EXPECT_THAT(filesOf({"", true}), IsEmpty());
    EXPECT_THAT(filesOf(expand({"d/B.afp", "TOP", "d/a.afp"}, true)), ElementsAre("d/b.afp", "./top", "d/A.AFP"));
}

TEST_F(FileInfo, GivesEverySpellingOfANameInDirectoryOrder) {
    const auto scanned = filesOf({"d/?.txt", true});
    ASSERT_EQ(scanned.size(), 2u);
    EXPECT_THAT(filesOf(expand({"d/b.afp", "d/c.txt"}, true)), ElementsAre("d/b.afp", scanned[0], scanned[1]));
}

TEST_F(FileInfo, OneMissingNameLeavesNothingInStrictMode) {
    const auto names = {"d/x*.afp", "d/b.afp", "nowhere/b.afp"};
    EXPECT_STREQ(expand(names, true).getMissingFiles(), "d/x*.afp, nowhere/b.afp");
    EXPECT_THAT(filesOf(expand(names, true)), IsEmpty());
    EXPECT_THAT(filesOf(expand(names, false)), ElementsAre("d/b.afp"));
}

TEST_F(FileInfo, FindsHowANameIsSpelt) {
    EXPECT_EQ(woxFileInfo::fetchFileUponCase("d/a.afp"), "d/A.AFP");
    EXPECT_FALSE(woxFileInfo::fetchFileUponCase("d/*.afp"));
}

}  // namespace
