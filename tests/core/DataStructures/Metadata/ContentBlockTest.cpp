#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/Base/woxIni.h"
#include "core/Builder/woxPassiveVisitor.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Metadata/woxContentBlock.h"
#include "core/Program/Reports/woxStatistic.h"
#include "tests/support/NullVisitor.h"
#include "tests/support/PoolTest.h"

namespace {

using Type = woxContentBlock::Type;

/// Notes a group as "type(object count:tag ids)", with a '+' for a continued cell.
class TagRecorder : public test::NullVisitor {
public:
    void writeBeginContentBlock(woxContentBlock*) override { calls += "{"; }
    void writeEndContentBlock() override { calls += "}"; }
    void tagBeginParagraph() override { calls += "<p>"; }
    void tagEndParagraph() override { calls += "</p>"; }
    void tagBeginList() override { calls += "<l>"; }
    void tagEndList() override { calls += "</l>"; }
    void tagBeginListItem() override { calls += "<li>"; }
    void tagEndListItem() override { calls += "</li>"; }
    void tagBeginIllustration() override { calls += "<i>"; }
    void tagEndIllustration() override { calls += "</i>"; }
    void tagBeginTable() override { calls += "<table>"; }
    void tagEndTable() override { calls += "</table>"; }
    void tagBeginTableHeader() override { calls += "<head>"; }
    void tagEndTableHeader() override { calls += "</head>"; }
    void tagBeginTableBody() override { calls += "<body>"; }
    void tagEndTableBody() override { calls += "</body>"; }
    void tagBeginTableFooter() override { calls += "<foot>"; }
    void tagEndTableFooter() override { calls += "</foot>"; }
    void tagBeginTableRow(bool header) override { calls += header ? "<hr>" : "<r>"; }
    void tagEndTableRow(bool header) override { calls += header ? "</hr>" : "</r>"; }
    void tagParagraphObjects(const char* type, TaggedObjects all, TagIds ids) override { note(type, all, ids); }
    void tagListItemObjects(const char* type, TaggedObjects all, TagIds ids) override { note(type, all, ids); }
    void tagIllustrationObjects(const char* type, TaggedObjects all, TagIds ids) override { note(type, all, ids); }
    void tagTableCellObjects(bool header, TaggedObjects all, TagIds ids) override {
        note(header ? "TH" : "TD", all, ids);
    }

    std::string calls;

private:
    void note(const std::string& type, TaggedObjects objects, TagIds ids) {
        calls += type + (objects.front()->isContinuedCell() ? "+(" : "(") + std::to_string(objects.size()) + ":";
        for (const int id : ids) calls += " " + std::to_string(id);
        calls += ")";
    }
};

struct Marked {
    uint32_t mark;
    uint32_t element;
    int tagId;
};

std::string callsFor(Type type, const std::vector<Marked>& marks) {
    std::deque<woxLineObject> objects;
    woxContentBlock block;
    block.setType(type);
    for (const Marked& marked : marks) {
        woxLineObject& object = objects.emplace_back();
        object.setTagId(marked.tagId);
        object.setTagClassificationId(marked.mark << 8 | marked.element);
        block.addObject(&object, objects.size());
        object.setTagId(999);  // What was recorded must win.
    }
    TagRecorder recorder;
    block.write(&recorder);
    return recorder.calls;
}

using ContentBlock = test::PoolTest;

TEST_F(ContentBlock, TurnsMarksIntoTagCalls) {
    const struct {
        Type type;
        std::vector<Marked> marks;
        const char* calls;
    } cases[] = {
        {Type::None, {{0x3, 0x1, 1}}, ""},
        {Type::Paragraph, {}, ""},
        {Type{7}, {{0x3, 0x1, 1}}, "{}"},
        {Type::Paragraph, {{0x3, 0x1, 1}, {0x3, 0x0, 2}, {0xC000, 0x80, 3}}, "{<p>P(1: 1)H6(1: 3)</p>}"},
        {Type::Paragraph, {{0x1, 0x1, 9}, {0, 0, -1}, {0, 0, 9}, {0x2, 0x4, 4}}, "{<p>H1(4: 4 9)</p>}"},
        {Type::Paragraph, {{0x1, 0x1, 1}, {0x7, 0x3, 2}, {0x1, 0x1, 3}}, "{<p>P(1: 2)</p>}"},
        {Type::List,
         {{0x1, 0x1, 0}, {0x34, 0x6, 1}, {0x40, 0x8, 2}, {0x88, 0xA, 3}, {0x2, 0x1, 4}},
         "{<l><li>Lbl(1: 1)LBody(2: 2 3)</li></l>}"},
        {Type::List, {{0xF0, 0xC, 1}, {0x20, 0x4, 2}}, "{LBody(1: 1)}"},
        {Type::Illustration, {{0x3, 0x1, 1}, {0x1, 0x1, 2}, {0x2, 0x0, 3}}, "{<i>Figure(1: 1)(2: 2 3)</i>}"},
        {Type::Table, {{0x44, 0xA, 1}, {0xC8, 0xA, 2}}, "{<r>TD(1: 1 -1)TD(1: 2)</r>}"},
        {Type::Table, {{0x40, 0x8, -1}, {0x40, 0x8, 2}}, "{TD(1:)TD(1: 2)}"},
        {Type::Table, {{0, 0x8, 1}, {0x80, 0x8, 2}, {0xC0, 0x8, 3}, {0x80, 0x8, 4}}, "{TD+(2: 1 2)TD(1: 3)TD+(1: 4)}"},
        {Type::Table, {{0, 0x8, 1}, {0xC0, 0x8, 2}, {0x88, 0xA, 3}}, "{TD(1: 1 -1)TD(1: 2)</r>}"},
        {Type::Table,
         {{0x03F1, 0x1D, 1}, {0x0CCC, 0x2A, 2}, {0x3002, 0x41, 3}},
         "{<table><head><hr>TH(1: 1)</hr></head><body><r>TD(1: 2)</r></body><foot></foot></table>}"},
    };
    for (const auto& each : cases) EXPECT_EQ(callsFor(each.type, each.marks), each.calls);
}

TEST_F(ContentBlock, TracesItsWritingWhenItsVisitorsSettingsAreForDevelopers) {
    woxLineObject object;
    object.setTagClassificationId(0x0201);
    woxContentBlock block;
    block.setType(Type::Paragraph);
    block.addObject(&object, 1);
    woxIni settings;
    struct OwnSettings : woxPassiveVisitor {
        explicit OwnSettings(woxIni& settings) : woxPassiveVisitor(settings, woxStatistic::outputCounts()) {}
        bool isInitialized() override { return true; }
    } visitor(settings);

    startLog("1");
    block.write(&visitor);
    settings.setDevTest(true);
    block.write(&visitor);
    const std::string line = "\r\n" + std::string(22, ' ');
    EXPECT_EQ(finishLog(), line + "woxContentBlock::write begin" + line + "woxContentBlock::writeParagraph begin" +
                               line + "Object 0001: Tag Mark: 0002 Tag Element: 01" + line +
                               "woxContentBlock::writeParagraph end" + line + "woxContentBlock::write end");
}

TEST_F(ContentBlock, KeepsPropertiesAndAbbreviationsApartAndTheFirstOfAName) {
    woxContentBlock block;
    block.addProperty("HeaderLevel", "h1");
    block.addAbbreviation("etc", "et cetera");
    block.addProperty("headerlevel", "h2");
    block.addProperty("Empty", nullptr);

    EXPECT_STREQ(block.getProperty("HEADERLEVEL"), "h1");
    EXPECT_STREQ(block.getExpansion("ETC"), "et cetera");
    EXPECT_FALSE(block.hasProperty("etc"));
    EXPECT_FALSE(block.hasProperty("Empty"));
    EXPECT_EQ(block.getPropertiesCount(), 3);
}

}  // namespace
