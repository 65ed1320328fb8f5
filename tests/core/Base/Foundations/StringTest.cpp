#include <fnmatch.h>
#include <gmock/gmock.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "core/Base/woxString.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"

namespace {

using namespace std::literals;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kNoText = nullptr;

TEST(String, WithoutBufferUntilSomethingIsStored) {
    woxString text(kNoText);
    EXPECT_EQ(text.copyString("xy", 0).getValue(), nullptr);
    EXPECT_EQ(text.replace("a", "b"), nullptr);
    EXPECT_TRUE(text.upperCase().isEmpty());
    EXPECT_EQ(woxString(&text, nullptr).getValue(), nullptr);

    EXPECT_EQ(text.append("ab").getBuffer(), "ab");
    EXPECT_EQ(text.getOffset(), 2);
}

TEST(String, GrowsByTheAdditionAndKeepsItsSurplus) {
    woxString text(2);
    text.append("abc").append('\0').append("de", 3).append(7, "%03d").append(7, kNoText);
    EXPECT_EQ(text.getBuffer(), "abcde007\0\0\0\0"sv);
    EXPECT_EQ(text.getOffset(), 8);

    const woxString padded("ab", 4);
    EXPECT_EQ(woxString(&padded, &padded).getBuffer(), "abab\0\0\0\0"sv);
}

TEST(String, CutBytesDoNotComeBackWhenItGrows) {
    woxString text("abcdef");
    text.resize(2);
    text.resize(5);
    EXPECT_EQ(text.getBuffer(), "ab\0\0\0"sv);

    text.resize(5000);
    text.resize(1);
    EXPECT_EQ(text.append('z').getBuffer(), "az");
    EXPECT_THROW(text.resize(-1), const char*);
}

TEST(String, CarriesRawBytesAtItsOffset) {
    woxString name;
    name.appendHex("\0A", 2).appendHex("B", 1);
    EXPECT_EQ(name.getBuffer(), "\0AB"sv);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(woxString(&name).getBuffer(), "\0\0\0"sv);

    name.clear();
    EXPECT_EQ(name.appendHex("C", 1).getBuffer(), "\0\0\0C"sv);
}

TEST(String, AppendsAtTheTextEndAfterEveryKindOfChange) {
    woxString text("abc ");
    text.stripSpaces();
    EXPECT_STREQ(text.append("de").getValue(), "abcde");
    text.append('f').setChar(2, '\0');
    EXPECT_STREQ(text.append('g').getValue(), "abg");
    text.append('h').getValue()[1] = '\0';
    EXPECT_STREQ(text.append('i').getValue(), "ai");
}

TEST(String, TakesItsOwnBufferAsASource) {
    woxString text("ab");
    EXPECT_EQ(text.append(&text).getBuffer(), "abab");
    EXPECT_EQ(text.insert(1, &text).getBuffer(), "aababbab");
    text.setValue(text.getValue() + 5);
    EXPECT_EQ(text.getBuffer(), "bab");
}

TEST(String, BuildsALongTextOneCharacterAtATime) {
    woxString text;
    for (int i = 0; i < 1'000'000; ++i) text.append('x');
    EXPECT_EQ(text.getBuffer(), std::string(1'000'000, 'x'));
}

TEST(String, HandsItsBufferOver) {
    woxString text("abc");
    const std::unique_ptr<char[]> taken(text.getValue());
    text.setNULLValue();
    EXPECT_EQ(text.getLength(), 3);
    EXPECT_EQ(text.getChar(0), 0);
    EXPECT_STREQ(text.append('d').getValue(), "d");
    EXPECT_STREQ(taken.get(), "abc");
}

TEST(String, InsertsAndDeletesOnlyInsideTheBuffer) {
    for (const auto& [position, expected] : {std::pair{0, "xabc"}, {3, "abcx"}, {4, "abc"}, {-1, "abc"}}) {
        EXPECT_EQ(woxString("abc").insert(position, 'x').getBuffer(), expected);
    }
    for (const auto& [position, expected] : {std::pair{1, "ad"}, {2, "ab"}, {3, "abc"}, {4, "abcd"}, {-1, "abcd"}}) {
        EXPECT_EQ(woxString("abcd").del(position, 2).getBuffer(), expected);
    }
    EXPECT_THROW(woxString("abcd").del(0, 5), const char*);
}

TEST(String, WritesToACallersBuffer) {
    char buffer[16] = "###############";
    EXPECT_EQ(std::string_view(woxString::copyString(buffer, "ab", 3), 5), "ab\0\0#"sv);
    woxString::append(buffer, "cde", 1);
    woxString::append(buffer, 10, true);
    woxString::append(buffer, 7, false);
    EXPECT_STREQ(strupr(buffer), "ABC0A07");

    _itoa(INT_MIN, buffer, 16);
    EXPECT_STREQ(buffer, "-2147483648");
}

TEST(String, ComparesAndSearches) {
    EXPECT_TRUE(woxString::compare("abc", "ABD", true, 2));
    EXPECT_FALSE(woxString::compare("abc", "ABD", true, 0));
    EXPECT_TRUE(woxString::compare("abc", "abc", false, -1));
    EXPECT_FALSE(woxString::compare(nullptr, nullptr, false, 0));

    EXPECT_STREQ(woxString::subString("Hello World", "WORLD", false), "World");
    EXPECT_EQ(woxString::subString("Hello World", "WORLD", true), nullptr);
    EXPECT_EQ(woxString::subString("", "", true), nullptr);
    EXPECT_EQ(woxString::indexOf("abc", '\0'), 3);
    EXPECT_EQ(woxString::indexOf("", '\0'), -1);
    EXPECT_EQ(woxString::lastIndexOf("abca", 'a'), 3);
    EXPECT_TRUE(woxString::endsWith("file.AFP", ".afp"));
    EXPECT_FALSE(woxString::endsWith("fp", ".afp"));
    EXPECT_FALSE(woxString::startsWith("file", "FI"));
    EXPECT_TRUE(woxString::isHexString("0aF"));
    EXPECT_FALSE(woxString::isHexString("0x1"));
    EXPECT_FALSE(woxString::isEnclosed("#", '#'));
}

/// The process in a locale made for the test, as a script's interpreter puts it into the locale of the environment.
class MadeLocale {
public:
    /// False when the system cannot make it.
    bool enter(const char* language, const char* charset) {
        const std::string name = std::string(language) + "." + charset;
        if (test::run({"localedef", "-i", language, "-f", charset, dir_ / name}).status != 0) return false;
        setenv("LOCPATH", dir_.path().c_str(), 1);
        return std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~MadeLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }

private:
    test::TempDir dir_;
};

// In Turkish the C library folds "I" to a dotless i, and in Latin-1 "\xC4" to "\xE4"; names fold as in ASCII anyway.
TEST(String, IgnoresTheCaseOfAsciiLettersOnlyInAnyLocale) {
    MadeLocale locale;
    // The package list brings localedef and the locale sources.
    ASSERT_TRUE(locale.enter("tr_TR", "ISO-8859-9")) << "localedef cannot make tr_TR.ISO-8859-9";
    EXPECT_TRUE(woxString::compare("SCRIPTPROCEDURE", "ScriptProcedure", true, 0));
    EXPECT_TRUE(woxString::compare("FILE.AFP", "file.txt", true, 5));
    EXPECT_FALSE(woxString::compare("\xC4", "\xE4", true, 0));
    EXPECT_FALSE(woxString::compare("I\xC4", "i\xE4", true, 2));
    EXPECT_TRUE(woxString::endsWith("LIST.AFP", ".afp"));
    EXPECT_STREQ(woxString::subString("<HTML>", "<html", false), "<HTML>");
    EXPECT_EQ(woxString::subString("\xC4", "\xE4", false), nullptr);
    EXPECT_TRUE(equalsIgnoringCase("IDENTITY-H", "identity-h"));
    EXPECT_STREQ(findIgnoringCase("Arial,BoldItalic", "ITALIC"), "Italic");
}

TEST(String, WildcardsMatchAsTheCLibrarysDo) {
    std::mt19937 random(1);
    const auto randomText = [&] {
        std::string text(1 + random() % 6, ' ');
        for (char& c : text) c = "aAb.*?"[random() % 6];
        return text;
    };
    for (int i = 0; i < 50'000; ++i) {
        const std::string text = randomText(), pattern = randomText();
        const bool ignoreCase = i % 2;
        ASSERT_EQ(woxString::isLike(text.c_str(), pattern.c_str(), '*', '?', ignoreCase),
                  fnmatch(pattern.c_str(), text.c_str(), ignoreCase ? FNM_CASEFOLD : 0) == 0)
            << text << " like " << pattern;
    }
    EXPECT_FALSE(woxString::isLike("", "*", '*', '?', true));
    EXPECT_FALSE(woxString::isLike("ab", "a", '\0', '\0', true));
}

TEST(String, TrimsInPlace) {
    EXPECT_STREQ(woxString("\t x y \v\r\n").stripSpaces(), "x y");
    EXPECT_STREQ(woxString("   ").stripSpaces(), "");
    EXPECT_STREQ(woxString("   ").stripTrailingSpaces(), " ");
    EXPECT_EQ(woxString::getTrailingSpaceCount("ab \t "), 1);

    woxString text("  ab");
    text.stripLeadingSpaces();
    EXPECT_EQ(text.getBuffer(), "ab\0\0"sv);

    unsigned char bytes[] = {0, '\t', '\v', '\r', ' '};
    EXPECT_EQ(woxString::replaceWhiteSpaceChars(bytes, sizeof bytes, '_'), 2);
    EXPECT_THAT(bytes, ElementsAre(0, '_', '\v', '_', ' '));
}

TEST(String, ExtractsAndReplaces) {
    EXPECT_EQ(woxString::extractString("abcdef", 1, 3), "bcd");
    EXPECT_EQ(woxString::extractString("abc", 1, INT_MAX), "bc");
    EXPECT_EQ(woxString::extractString("abc", 3), "");
    EXPECT_FALSE(woxString::extractString("abc", 2, 1));
    EXPECT_FALSE(woxString::extractString("abc", 4, 9));

    EXPECT_EQ(woxString::replace("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(woxString::replace("abc", "", "+"), "+abc");
    EXPECT_EQ(woxString::replaceAll("a-b-c", "-", "--")->getBuffer(), "a--b--c");
    EXPECT_EQ(woxString::replaceAll("aaa", "aa", "b")->getBuffer(), "ba");
    EXPECT_STREQ(woxString("abc").enclose('#'), "#abc#");
    EXPECT_EQ(woxString::fillString(3, '*'), "***");
}

TEST(String, SplitsIntoTokens) {
    EXPECT_THAT(woxString::tokenizeToArray(",a,;b,", ",;"), ElementsAre("a", "b"));
    EXPECT_THAT(woxString::tokenizeToArray(",,", ","), IsEmpty());
    EXPECT_THAT(woxString::splTokenizeArray(",a,,b,", ","), ElementsAre(",", "a", ",,", "b", ","));
    EXPECT_THAT(woxString::splTokenizeArray("1abaa2", "ab"), ElementsAre("1", "abaa", "2"));
}

}  // namespace
