#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/Base/woxUtils.h"
#include "tests/support/PoolTest.h"

namespace {

using test::messageThrownBy;

class IniLines : public test::PoolTest {
protected:
    woxFileHandle fileWith(const std::string& content) const {
        return woxUtils::openEBCDIC(dir.write("test.ini", content).c_str());
    }
};

TEST_F(IniLines, SkipsWholeCommentsButReadsOtherLongLinesInPieces) {
    const auto file = fileWith(";a long comment key=value\n;\n ;kept\r\n0123456789\n;last");
    char buffer[9];
    for (const char* expected : {" ;kept\r\n", "01234567", "89\n"}) {
        EXPECT_STREQ(woxUtils::readLine(file.get(), buffer, sizeof buffer, true), expected);
    }
    EXPECT_EQ(woxUtils::readLine(file.get(), buffer, sizeof buffer, true), nullptr);
    EXPECT_STREQ(buffer, "");
}

TEST_F(IniLines, OnlyAWholeLineIsASectionHeader) {
    const auto file = fileWith(std::string(127, 'x') + "[Main]\nwrong\n[ Main]\n[\n  [MAIN] \r\nright");
    EXPECT_FALSE(woxUtils::goToSection("Other", file.get(), nullptr));
    ASSERT_TRUE(woxUtils::goToSection("Main", file.get(), nullptr));

    std::string line;
    EXPECT_TRUE(woxUtils::readLine(file.get(), line, true));
    EXPECT_EQ(line, "right");
}

TEST_F(IniLines, FindsTheKey) {
    std::string line = "  Key = a=b";
    EXPECT_EQ(woxUtils::fetchKeyOfLine(line.data()), "Key ");
    EXPECT_TRUE(woxUtils::isKeyFound(line.data(), "KEY"));
    for (std::string keyless : {" ;a=b", " =b", "a", ""}) EXPECT_FALSE(woxUtils::fetchKeyOfLine(keyless.data()));
}

TEST_F(IniLines, TellsEmptyValuesFromMissingOnes) {
    constexpr struct {
        const char* line;
        int number;
        char separator;
        const char* value;
        const char* field;
    } kCases[] = {
        {"k=a, b ,c", 2, ',', " b ", " b "}, {"k=a,b", 1, ',', "a", "k=a"},      {"k=a,b", 3, ',', nullptr, nullptr},
        {"k=a,,c", 2, ',', "", nullptr},     {"k=,b", 1, ',', nullptr, "k="},    {"k=a,", 2, ',', nullptr, nullptr},
        {"k=a=b", 1, '\0', "a=b", "k=a=b"},  {"k=a", 2, '\0', nullptr, nullptr}, {"a,b", 2, ',', nullptr, "b"},
        {";k=a", 1, ',', nullptr, nullptr},  {"k=a", 0, ',', nullptr, nullptr},
    };
    for (const auto& c : kCases) {
        EXPECT_STREQ(woxUtils::fetchValue(c.line, c.number, c.separator).get(), c.value) << c.line;
        EXPECT_STREQ(woxUtils::fetchValueWithoutKey(c.line, c.number, c.separator).get(), c.field) << c.line;
    }

    char buffer[4];
    woxUtils::getValue("k=x, abcdef", 2, buffer, sizeof buffer, ',');
    EXPECT_STREQ(buffer, "ab");
    woxUtils::getValueWithoutKey("x", 2, buffer, sizeof buffer, ',');
    EXPECT_STREQ(buffer, "");
}

TEST_F(IniLines, ReadsTheBytesThatAreLeft) {
    const auto file = fileWith("abcde");
    EXPECT_EQ(asText(woxUtils::getBytes(file.get(), 2)), "ab");

    char buffer[8] = {};
    int count = sizeof buffer;
    woxUtils::getBytes(file.get(), buffer, &count);
    EXPECT_EQ(std::string(buffer, count), "cde");
    EXPECT_TRUE(woxUtils::getBytes(file.get(), 2).empty());
}

TEST_F(IniLines, AFailedReadIsNotTheEndOfTheFile) {
    const auto file = woxUtils::openEBCDIC(dir.path().c_str());
    char buffer[8];
    EXPECT_EQ(messageThrownBy([&] { woxUtils::readLine(file.get(), buffer, sizeof buffer, false); }),
              "E068: File read error");
    EXPECT_EQ(messageThrownBy([&] { woxUtils::getBytes(file.get(), 8); }),
              "E073: Unable to read data from the stream: File Name: N/A, ErrorMsg: Is a directory");

    const woxHandle<std::FILE, pclose> pipe(popen("true", "r"));
    EXPECT_EQ(messageThrownBy([&] { woxUtils::goToSection("Main", pipe.get(), nullptr); }),
              "E070: Unable to move a file pointer to specified location. File Name: NULL");
}

}  // namespace
