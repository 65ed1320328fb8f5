#include <string>
#include <utility>
#include <vector>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/libimage/General/woxImgLList.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"
#include "tests/deplibs/wox/libimage/ImageLibraryTest.h"

using namespace std::string_literals;
using test::imageErrorOf;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

using Utils = woxImgUtils;

TEST(ImageUtils, DetectsTypesWithoutReadingPastTheData) {
    using enum WOXIMG_IMGTYPE;
    const std::pair<std::string, WOXIMG_IMGTYPE> cases[] = {
        {"II*\0"s, Tiff},
        {"MM\0*"s, Tiff},
        {"II*", Unknown},
        {"\xFF\xD8\xFF", Jpeg},
        {"\x70\x02no\x91\x01\xFF", Ioca},
        {"\x70\x02no\x91\x01", Unknown},
        {"(" + std::string(39, 0), Dib},
        {"GIF8", Gif},
        {"BM" + std::string(12, 0) + "\x28\0\0\0"s, Bmp},
        {"PT" + std::string(12, 0) + "\x0C\0\0\0"s, Bmp},
        {"BM" + std::string(12, 0), Unknown},
        {"BMW service report of the first quarter", Unknown},
        {"BM", Unknown},
        {"\x0A\x05\x01\x08"s, Pcx},
        {"\x0A\x00\x00\x01"s, Pcx},
        {"\n", Unknown},
        {"\nDear customer,\n", Unknown},
        {"\x0A\x05\x01\x03"s, Unknown},
        {"\x89png\r\n\x1A\n", Png},
        {"", Unknown},
    };
    for (const auto& [start, type] : cases) {
        EXPECT_EQ(Utils::getImageType(woxBytes(start.begin(), start.end())), type) << start;
    }

    const test::TempDir dir;
    EXPECT_THAT(imageErrorOf([&] { Utils::getImageType(dir.write("empty", "").c_str()); }), StartsWith("TIL007"));
    EXPECT_THAT(imageErrorOf([&] { Utils::getImageType((dir / "missing").c_str()); }), StartsWith("TIL018"));
}

TEST(ImageUtils, ConvertsColorsAndNumbers) {
    EXPECT_EQ(Utils::cmyk2rgb(0xFF000000), 0xFFFF00);
    EXPECT_EQ(Utils::cmyk2rgb(0, 128, 255, 128), (_woxRGBTRIPLE{.blue = 0, .green = 63, .red = 127}));
    EXPECT_EQ(Utils::cmyk2gs(200, 200, 200, 100), 0);
    EXPECT_EQ(Utils::rgb2gs(0x0000FF), 77);
    for (int level = 0; level < 256; ++level) EXPECT_EQ(Utils::rgb2gs(level, level, level), level);
    for (int dpi = 1; dpi <= 4800; ++dpi) ASSERT_EQ(Utils::toDotsPerInch(Utils::toPixelsPerMeter(dpi)), dpi);

    EXPECT_EQ(Utils::roundOff(2.5F), 3);
    EXPECT_EQ(Utils::roundOff(-2.2F), -3);
    EXPECT_EQ(Utils::reverseByte(0xC2), 0x43);
    EXPECT_EQ(Utils::strToHex("1000f"), 0x1000FU);
    EXPECT_THAT(Utils::asciiToEBCDIC("A[\n\xE9"), ElementsAre(0xC1, 0xAD, 0x15, 0xFF));
}

TEST(ImageUtils, ReadsIniLines) {
    const test::TempDir dir;
    const std::string path = dir.write("a.ini", ";[Fax]\nx=1\n [FAX] \n; note\n  Name =a,b,,d\n");
    const woxFileHandle file(std::fopen(path.c_str(), "r"));
    EXPECT_FALSE(Utils::goToSection("other", file.get()));
    ASSERT_TRUE(Utils::goToSection("fax", file.get()));

    char line[64];
    ASSERT_TRUE(Utils::readLine(file.get(), line, sizeof line, true));
    EXPECT_STREQ(Utils::fetchKeyOfLine(line).get(), "Name ");
    EXPECT_TRUE(Utils::isKeyFound(line, "name"));
    const char* values[] = {nullptr, "a", "b", nullptr, "d", nullptr};
    for (int n = 0; n < 6; ++n) EXPECT_STREQ(Utils::fetchValue(line, n, ',').get(), values[n]);
    EXPECT_STREQ(Utils::removeDelimiters("\"", '"').get(), "");
    EXPECT_STREQ(Utils::getFileNameOnly("/a.b/c.tar.gz", false).get(), "c.tar");
}

TEST(ImageList, KeepsItsEndsRightThroughInsertsAndRemovals) {
    int numbers[] = {0, 1, 2, 3, 4};
    woxImgLList<int> list(false);
    const auto content = [&] {
        std::vector<int> values;
        for (const int* value : list) values.push_back(*value);
        EXPECT_EQ(list.getCount(), std::ssize(values));
        return values;
    };

    list.add(nullptr);
    list.insert(&numbers[1], 7);
    list.insert(&numbers[0], 0);
    list.insert(&numbers[3], 2);
    list.insert(&numbers[2], 2);
    EXPECT_THAT(content(), ElementsAre(0, 1, 2, 3));
    list.remove(5);
    list.remove(4);
    list.add(&numbers[4]);
    EXPECT_THAT(content(), ElementsAre(0, 1, 2, 4));
    EXPECT_EQ(list.removeFromList(1, 3), 3);
    EXPECT_THAT(content(), ElementsAre(0, 4));
    list.removeAllAfter(list.getFirst());
    EXPECT_EQ(list.getLast(), list.getFirst());
    EXPECT_EQ(list.getElementAt(1), nullptr);
}

TEST(ImageList, DeletesWhatItOwnsWithoutRecursing) {
    const auto token = std::make_shared<int>();
    {
        woxImgLList<std::shared_ptr<int>> list(true);
        for (int i = 0; i < 200'000; ++i) list.add(new std::shared_ptr<int>(token));
    }
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
