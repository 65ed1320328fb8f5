// Writes the seeds that no sample file holds into the directory of each target below the given one: AFP code pages,
// coded fonts and character sets for fuzz_afp_fonts, and page definitions with their data for fuzz_mixed_mode.
//
//     fuzz_seeds DIRECTORY
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "core/DataStructures/Streams/woxBufferStream.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/libafp/General/DataStream.h"
#include "deplibs/wox/libafp/PageDef/LineDescriptor.h"
#include "deplibs/wox/libafp/PageDef/PageDefFields.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/AfpFontBuilder.h"

using namespace test;
namespace modca = wox::afp;

namespace {

std::string codePage() {
    const std::string descriptor =
        ebcdic(std::string(32, ' ')) + u16(8) + u32(3) + u16(0xFFFF) + u16(500) + u16(0x6100);
    const std::string control = name("LA020000") + u8(0) + u8(0x0A) + u8(0) + u8(0x40) + u8(0x80);
    const std::string index = name("LA020000") + u8(0) + u8(0xC1) + name("SP010000") + u8(0) + u8(0x40);
    return enclosed(FieldId::BeginCodePage, "T1FUZZ00",
                    field(FieldId::CodePageDescriptor, descriptor) + field(FieldId::CodePageControl, control) +
                        field(FieldId::CodePageIndex, index));
}

std::string codedFont() {
    const std::string group = name("C0FUZZ00") + name("T1FUZZ00") + u16(100) + u16(0) + u8(0) + hex("000000") + u8(0);
    return field(FieldId::BeginCodedFont, name("X0FUZZ00")) + field(FieldId::CodedFontControl, hex("1C 00")) +
           field(FieldId::CodedFontIndex, group) + field(FieldId::EndCodedFont, name("X0FUZZ00"));
}

std::string characterSet() {
    return AfpFontBuilder::raster("C0FUZZ00",
                                  {{"LA020000", 12, {"#.......#", ".#######.", "#...#...#"}}, {"SP010000", 8, {"."}}})
        .build();
}

std::string written(wox::Writable& object) {
    wox::DataStream stream(std::make_unique<woxBufferStream>());
    stream.open();
    object.write(&stream, wox::WriteMode::With5A, nullptr);
    return std::string(asText(stream.getStream()->getData()));
}

/// A page definition of one data map that prints three lines of each page, then ASCII records for it.
std::string mixedMode() {
    modca::LineDescriptorCount count;
    count.setLNDCount(3);
    std::string content = written(count);
    for (uint16_t line = 1; line <= 3; ++line) {
        modca::LineDescriptor descriptor;
        descriptor.setFlags(0x1000 | 0x2000);
        descriptor.setInlinePosition(100);
        descriptor.setBaselinePosition(static_cast<int16_t>(100 * line));
        descriptor.setDataLength(20);
        descriptor.setChannelCode(line == 1 ? 1 : 0);
        descriptor.setNextSpaceLND(line < 3 ? line + 1 : 1);
        content += written(descriptor);
    }
    const std::string environment =
        field(FieldId::BeginActiveEnvironmentGroup, name("E1")) +
        field(FieldId::PageDescriptor, hex("00 00 0960 0960") + u24(2550) + u24(3300) + hex("000000")) +
        field(FieldId::EndActiveEnvironmentGroup, name("E1"));
    const std::string pageDefinition =
        enclosed(FieldId::BeginPageMap, "P1", enclosed(FieldId::BeginDataMap, "DM1", content + environment));
    const std::string records = "1first line\n second line\n third line\n1next page\n";
    return u16(static_cast<int64_t>(pageDefinition.size())) + pageDefinition + records;
}

void write(const std::filesystem::path& directory, std::string_view name, const std::string& content) {
    std::filesystem::create_directories(directory);
    std::ofstream(directory / name, std::ios::binary) << content;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    write(root / "fuzz_afp_fonts", "code-page", codePage());
    write(root / "fuzz_afp_fonts", "coded-font", codedFont());
    write(root / "fuzz_afp_fonts", "character-set", characterSet());
    write(root / "fuzz_mixed_mode", "three-lines", mixedMode());
    return 0;
}
