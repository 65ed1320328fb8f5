#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "tests/core/DataStructures/Streams/StreamTestSupport.h"

using test::field;
using test::hex;

namespace {

const std::string kBeginPage = field(FieldId::BeginPage, test::name("P1"));
const std::string kEndPage = field(FieldId::EndPage);

class FieldReader : public test::PoolTest {
protected:
    void open(const std::string& input) { reader.open(asBytes(input)); }
    FieldId nextId() { return reader.getSFIBlock()->id(); }
    std::string nextFailure() {
        return test::messageThrownBy([&] { reader.getSFIBlock(); });
    }

    woxIOStream reader;
};

}  // namespace

TEST_F(FieldReader, ReadsEveryRecordFormFromFileAndMemory) {
    const std::string longest = patternOf(32767 - 8);
    const struct {
        std::string record;
        FieldId id;
        std::string extension, data;
    } fields[] = {
        {kBeginPage.substr(1), FieldId::BeginPage, "", test::name("P1")},
        {field(FieldId::ImagePictureData, longest).substr(1), FieldId::ImagePictureData, "", longest},
        {hex("000F D3EEEE 80 0000 05 01020304 AABB"), FieldId::NoOperation, hex("01020304"), hex("AABB")},
        {field(FieldId::ImagePictureData, longest).substr(1), FieldId::ImagePictureData, "", longest},
        {kEndPage.substr(1), FieldId::EndPage, "", ""},
    };
    for (const std::string& gap : {hex(""), hex("5A"), hex("40 40 0D 0A 1A 5A")}) {
        std::string input;
        std::vector<long> offsets;
        for (const auto& written : fields) {
            offsets.push_back(std::ssize(input));
            input += (input.empty() && !gap.empty() ? hex("5A") : gap) + written.record;
        }
        const std::string path = dir.write("input.afp", input);
        for (const bool fromFile : {true, false}) {
            SCOPED_TRACE(testing::Message() << "gap of " << gap.size() << ", from file " << fromFile);
            reader.initialize();
            fromFile ? reader.open(path.c_str(), false, theIni()) : open(input);
            for (size_t i = 0; i < std::size(fields); ++i) {
                const woxStructuredField* read = reader.getSFIBlock();
                EXPECT_EQ(read->id(), fields[i].id);
                EXPECT_EQ(read->getSFLength(), fields[i].record.size());
                EXPECT_EQ(asText(read->getExtensionData()), fields[i].extension);
                EXPECT_TRUE(asText(read->bytes()) == fields[i].data);
                EXPECT_EQ(read->getOffsetInFile(), offsets[i]);
                EXPECT_EQ(read->isAfp(), !gap.empty());
            }
            EXPECT_EQ(nextFailure().substr(0, 4), fromFile ? "I001" : "I199");
        }
    }
}

TEST_F(FieldReader, ReadsASampleToItsEnd) {
    reader.open(test::samplePath("statements.afp").c_str(), false, theIni());
    int depth = 0;
    while (!reader.isEmpty()) {
        const woxStructuredField* read = reader.getSFIBlock();
        depth += (read->typeCode() == woxStructuredField::BEGIN) - (read->typeCode() == woxStructuredField::END);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(reader.getCurrentSFIBlock()->id(), FieldId::EndDocument);
}

TEST_F(FieldReader, WarnsOfAGapOncePerInput) {
    for (const char* gap : {"40 0D 0A 1A", "40 40 40", "0D 0A", "1A"}) {
        open(kBeginPage + hex(gap) + kEndPage + hex(gap) + kEndPage);
        for (int i = 0; i < 3; ++i) reader.getSFIBlock();
    }
    EXPECT_EQ(console.take(),
              "Warning! This file has a carriage return and space information\n"
              "Warning! This file has space information\n"
              "Warning! This file has carriage return information\n");
}

TEST_F(FieldReader, RefusesAnyOtherGap) {
    for (const char* gap : {"0D 0A 40", "0D 0D 0A", "0D 41", "1A 0D 0A", "00"}) {
        open(kEndPage + hex(gap) + kEndPage);
        reader.getSFIBlock();
        EXPECT_EQ(nextFailure(), "E074: SFI does not begin with 5A. Name=BufferStream Offset=0xc.") << gap;
    }
}

TEST_F(FieldReader, KeepsOddExtensionsAndLengthsInsideTheirField) {
    const struct {
        const char* record;
        const char* extension;
        const char* data;
    } cases[] = {
        {"5A 000B D3EEEE 80 0000 00 AABB", "", "AABB"}, {"5A 0008 D3EEEE 80 0000", "", ""},
        {"5A 000B D3EEEE 80 0000 C8 AABB", "AABB", ""}, {"5A 0002 D3EEEE 00 0000", "", ""},
        {"5A 0002 D3EEEE 80 0000 02 AA", "AA", ""},
    };
    for (const auto& [record, extension, data] : cases) {
        open(hex(record) + kEndPage);
        const woxStructuredField* read = reader.getSFIBlock();
        EXPECT_EQ(asText(read->getExtensionData()), hex(extension)) << record;
        EXPECT_EQ(asText(read->bytes()), hex(data)) << record;
        EXPECT_EQ(nextId(), FieldId::EndPage) << record;
    }
}

TEST_F(FieldReader, GoesOnAfterAnUnknownField) {
    open(field(0xD301AF, "12345678") + field(0xD3A8D0) + kEndPage);
    EXPECT_EQ(nextFailure(), "W060: Invalid SFI. Name=BufferStream Offset=0xD SF ID=X'D31AF'.");
    EXPECT_THAT(nextFailure(), testing::EndsWith("X'D3A8D0'."));
    EXPECT_EQ(nextId(), FieldId::EndPage);
}

TEST_F(FieldReader, ResynchronisesAfterALeadingTextLine) {
    open("text\n" + kBeginPage + kEndPage);
    EXPECT_THAT(nextFailure(), testing::StartsWith("W062: Invalid Modca ID. Name=BufferStream"));
    EXPECT_EQ(reader.getOffset(), 3);

    reader.setOffset(5);
    reader.setCurSFOffset(5);
    reader.set5A(true);
    EXPECT_EQ(reader.getSFIBlock()->getOffsetInFile(), 5);
    EXPECT_EQ(nextId(), FieldId::EndPage);
}

TEST_F(FieldReader, HandsARevertedFieldBackWhereItsUserLeftIt) {
    open(kBeginPage + kEndPage);
    reader.getSFIBlock()->skipBytes(3);
    reader.setRevertLastReadSFIBlock(true);
    EXPECT_EQ(reader.getSFIBlock()->getSFDataIndex(), 3);
    EXPECT_EQ(reader.getCurrentFileOffset(), 16 - 5 - 3);
    EXPECT_EQ(nextId(), FieldId::EndPage);
}

TEST_F(FieldReader, DeliversOnlyWholeFieldsOfACutInput) {
    const std::string input = kBeginPage + hex("40 0D 0A 5A 000F D3EEEE 80 0000 05 01020304 AABB");
    for (size_t length = 1; length < input.size(); ++length) {
        open(input.substr(0, length));
        if (length >= kBeginPage.size()) reader.getSFIBlock();
        EXPECT_THAT(nextFailure(), testing::StartsWith("I199")) << length;
    }
}

TEST_F(FieldReader, KnowsAResourceByAnExtensionOfItsSettings) {
    woxIni settings;
    settings.setOverLayExtension("ovl");
    const std::string overlay = dir.write("O1.OVL", kEndPage);
    reader.open(overlay.c_str(), false, settings);
    EXPECT_TRUE(reader.isResource());
    reader.open(dir.write("ovl", kEndPage).c_str(), false, settings);
    EXPECT_FALSE(reader.isResource());
    reader.open(overlay.c_str(), false, theIni());
    EXPECT_FALSE(reader.isResource());

    const woxIOStream unopened(overlay.c_str(), settings);
    EXPECT_FALSE(unopened.isResource());
    EXPECT_TRUE(unopened.getStream()->isResource());
}

TEST_F(FieldReader, SaysWhatItsStreamIsOrThatItHasNone) {
    EXPECT_THAT(nextFailure(), testing::StartsWith("E059"));
    EXPECT_EQ(codeOf([&] { reader.getName(); }), "E099");
    EXPECT_EQ(reader.getStreamInfoMsg(), "");
    reader.setStream(std::make_unique<woxFileStream>());
    EXPECT_EQ(reader.getStreamInfoMsg(), "Filename=NULL");
    reader.setName(std::string(600, 'n').c_str());
    EXPECT_EQ(reader.getStreamInfoMsg().size(), 511u);
}
