#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxIni.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPtocaPage.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "deplibs/wox/common/woxText.h"
#include "tests/support/NullVisitor.h"
#include "tests/support/PoolTest.h"
#include "tests/support/StubResourceSource.h"

namespace test {

/// Notes what it is given, as words. A line is known by its alternate text.
class RecordingVisitor : public NullVisitor {
public:
    bool isInitialized() override { return open; }
    bool isTextOverlaps() override { return overlaps; }
    void initializePage(woxPage* page) override { note(formatText("page%ld", page->getId())); }
    void writeWatermark() override { note("watermark"); }
    void setCoordinateSystemAxisOrigin() override { note("origin"); }
    void setPageOffset(tagSIZE offset) override { note(formatText("offset(%ld,%ld)", offset.cx, offset.cy)); }
    void resetPageOffset() override { note("/offset"); }
    void writeBeginContentBlock(woxContentBlock*) override { note("block"); }
    void finalizePage() override { note("/page"); }
    void writeNOP(woxNOP* nop, bool) override { note(nop->getValue()); }
    void writeTiffObject(woxTiffObject*) override { note("tiff"); }

    void setCurrentFontLocalMapId(int) override {
        if (notesFontResets) note("-");
    }
    int writeObjectReference(woxIncludedRes* entry, bool fromMediumMap) override {
        note(std::string(entry->getResName()) + (fromMediumMap ? "@medium" : ""));
        return expands ? kExpandResource : 0;
    }
    int writeLineObject(woxLineObject* line) override {
        note(line->getAlternateText());
        return 0;
    }

    std::string take() { return std::exchange(words_, {}); }

    bool open = true;
    bool overlaps = false;
    bool expands = false;
    bool notesFontResets = false;

private:
    void note(const std::string& word) { words_ += (words_.empty() ? "" : " ") + word; }

    std::string words_;
};

class DocumentFixture : public PoolTest {
protected:
    static std::unique_ptr<woxLineObject> line(const char* name) {
        auto object = std::make_unique<woxLineObject>();
        object->setAlternateText(name);
        return object;
    }

    static std::unique_ptr<woxPtocaPage> afpPage(uint32_t parseId = 0) {
        auto page = std::make_unique<woxPtocaPage>(theIni());
        page->setParseId(parseId);
        return page;
    }

    static woxResOverlay& registerOverlay(const char* name) {
        return static_cast<woxResOverlay&>(*theResources().add(std::make_unique<woxResOverlay>(name)));
    }

    static std::unique_ptr<woxIncludedRes> inclusion(const char* name, _woxFloatPoint position = {},
                                                     woxRes::ResType type = woxRes::ResType::Overlay) {
        return std::make_unique<woxIncludedRes>(position, nullptr, name, type);
    }

    StubResourceSource& source = StubResourceSource::install();
    RecordingVisitor visitor;
};

}  // namespace test
