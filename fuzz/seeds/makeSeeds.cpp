// Writes the seeds that no sample file holds into the directory of each target below the given one: AFP code pages,
// coded fonts and character sets for fuzz_afp_fonts, page definitions with their data for fuzz_mixed_mode, form
// definitions, page segments, a document index, font-metric files and spool-file-type sections.
//
//     fuzz_seeds DIRECTORY
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "core/DataStructures/Fonts/woxTarnFontMetric.h"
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

/// Simplex, then duplex with an overlay on the front, each in its own medium map.
std::string formDefinition() {
    const std::string medium =
        field(FieldId::MediumDescriptor, hex("00 00") + u16(14400) + u16(14400) + u24(12240) + u24(15840) + u8(0));
    const std::string position = field(FieldId::PagePosition, hex("01") + u24(0) + u24(0) + hex("0000 00 01 00 00"));
    const std::string simplex = field(FieldId::MediumCopyCount, hex("0001 0001 00 01")) +
                                field(FieldId::MediumModificationControl, hex("01FF"));
    const std::string duplex = field(FieldId::MediumCopyCount, hex("0001 0002 00 01")) +
                               field(FieldId::MediumModificationControl, hex("01FF F402 F901 FC04 F201 4001"));
    const std::string overlay = field(FieldId::MapMediumOverlay, hex("0C 00 0000 01 00") + name("O1FUZZ"));
    return enclosed(FieldId::BeginFormMap, "F1FUZZ",
                    enclosed(FieldId::BeginMediumMap, "M1", medium + position + simplex) +
                        enclosed(FieldId::BeginMediumMap, "M2", medium + overlay + position + duplex));
}

std::string pageSegment(std::string_view content) {
    return enclosed(FieldId::BeginPageSegment, "S1FUZZ", content);
}

/// The index of both page groups of the targets' document, with the tags of each.
std::string documentIndex() {
    constexpr int kPageGroupName = 0x0D;
    constexpr int kPageName = 0x87;
    const auto element = [](int type, std::string_view objectName, uint32_t offset) {
        return field(FieldId::IndexElement,
                     afp::qualifiedName(type, objectName) + triplet(TripletId::DirectByteOffset, u32(offset)));
    };
    return field(FieldId::BeginDocumentIndex, name("IDX1")) + element(kPageGroupName, "GROUP1", 0x10) +
           afp::tag("Account", "17") + element(kPageName, "P1", 0x20) + element(kPageGroupName, "GROUP2", 0x200) +
           afp::tag("Account", "18", afp::qualifiedName(kPageGroupName, "GROUP2")) +
           field(FieldId::EndDocumentIndex, name("IDX1"));
}

/// A font-metric file of the given version with widths for two code pages.
std::string fontMetric(const char* version) {
    woxTarnFontMetric metric;
    metric.setVersion(version);
    _woxFontMetricHeader header;
    std::snprintf(header.characterSetName, sizeof header.characterSetName, "C0FUZZ00");
    std::snprintf(header.typeface, sizeof header.typeface, "Fuzz Sans");
    header.verticalSize = 100;
    header.resolution = 240;
    header.codePageCount = 2;
    std::string text(woxTarnFontMetric::kVersionSize, '\0');
    text.replace(0, std::strlen(version), version);
    text.append(reinterpret_cast<const char*>(&header), sizeof header);
    for (const char* codePage : {"T1V10500", "T1000850"}) {
        std::string entry = codePage;
        entry.resize(metric.getMCPNameSize(), '\0');
        text += entry;
    }
    for (int block = 0; block < header.codePageCount; ++block) {
        for (int width = 0; width < _woxCharWidthArray::kRotations * _woxCharWidthArray::kWidthCount; ++width) {
            text += u8(width % 97 + block);
            text += u8(0);
        }
    }
    return text;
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
    write(root / "fuzz_form_def", "two-medium-maps", formDefinition());
    write(root / "fuzz_page_segment", "image", pageSegment(afp::imSquare()));
    write(root / "fuzz_page_segment", "text-and-image", pageSegment(afp::text("SEGMENT") + afp::imSquare(8)));
    write(root / "fuzz_document_index", "two-groups", documentIndex());
    write(root / "fuzz_qfm", "version-1.0", fontMetric("QFM 1.0"));
    write(root / "fuzz_qfm", "version-1.1", fontMetric("QFM 1.1"));
    write(root / "fuzz_spool_file_type", "asa", "DEF=ASA,ASCII,LF,133,off,on\nBODY=Report\n");
    write(root / "fuzz_spool_file_type", "index-record",
          "DEF=MachineCode,500,RDW\nBODY=Report,Invoice\nPAGERULE=Rules\nDELIMITER=\";\"\n"
          "INDEXRECORD=Account,Name\n[Rules]\nRULE=1,1,5,EQ,\"TOTAL\"\n");
    write(root / "fuzz_spool_file_type", "pattern", "DEF=0x0C0D,ASCII,FIXED,80,on,on\nBODY=Report\n");
    return 0;
}
