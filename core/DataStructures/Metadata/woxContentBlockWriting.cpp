#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Metadata/woxContentBlock.h"

namespace {

// The bits of a tag element. What they stand for depends on the type of the block.
enum ListElement : unsigned { kList = 0x01, kListItem = 0x02, kLabel = 0x04, kListBody = 0x08 };
enum IllustrationElement : unsigned { kFigure = 0x01 };
enum TableElement : unsigned {
    kTable = 0x01,
    kRow = 0x02,
    kHeaderRow = 0x04,
    kCell = 0x08,
    kTableHeader = 0x10,
    kTableBody = 0x20,
    kTableFooter = 0x40,
};
constexpr const char* kParagraphTypeOfBit[] = {"P", "H", "H1", "H2", "H3", "H4", "H5", "H6"};

/// A tag classification id: eight element bits, and for each of them a begin bit and an end bit in the mark.
struct Marks {
    explicit Marks(uint32_t classificationId)
        : element(classificationId & 0xFF), mark(classificationId >> 8 & 0xFFFF) {}

    static constexpr unsigned beginBit(unsigned kind) { return kind * kind; }
    static constexpr unsigned endBit(unsigned kind) { return beginBit(kind) << 1; }
    static constexpr unsigned kEndBits = 0xAAAA;

    bool is(unsigned kind) const { return (element & kind) != 0; }
    bool begins(unsigned kind) const { return is(kind) && (mark & beginBit(kind)) != 0; }
    bool ends(unsigned kind) const { return is(kind) && (mark & endBit(kind)) != 0; }

    bool beginsAny() const {
        for (unsigned kind = 1; kind <= element; kind <<= 1) {
            if (begins(kind)) return true;
        }
        return false;
    }

    unsigned element;
    unsigned mark;
};

/// The objects of one structure element, from its begin mark to its end mark.
class Group {
public:
    struct Content {
        std::vector<woxGraphicObject*> objects;
        std::vector<int> tagIds;  ///< Ascending and distinct.
    };

    bool isOpen() const { return open_; }

    /// Forgets a group that was never closed.
    void open() {
        *this = {};
        open_ = true;
    }

    void addIfOpen(woxGraphicObject* object) {
        if (open_ && members_.insert(object).second) objects_.push_back(object);
    }

    Content close() {
        Content content{std::exchange(*this, {}).objects_, {}};
        std::vector<int>& ids = content.tagIds;
        for (const woxGraphicObject* object : content.objects) {
            if (const auto id = static_cast<int32_t>(object->getTagId()); id >= 0) ids.push_back(id);
        }
        std::ranges::sort(ids);
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return content;
    }

private:
    bool open_ = false;
    std::vector<woxGraphicObject*> objects_;
    std::unordered_set<const woxGraphicObject*> members_;
};

/// The writing is traced in development-test mode only.
LogFlag traceFlags(const woxVisitor& visitor) {
    return visitor.settings().isDevTest() ? LogFlag::General : LogFlag::None;
}

template <typename Action>
void forEachObject(const woxLinkedList<TaggedObject>& records, LogFlag flags, Action action) {
    int number = 0;
    for (const TaggedObject* record : records) {
        if (!record->object) continue;
        const Marks marks(record->tagClassificationId);
        logLine(flags, "Object %04d: Tag Mark: %04X Tag Element: %02X", ++number, marks.mark, marks.element);
        action(record->object, marks);
    }
}

/// Closes the group, if it is open, for handing over.
template <typename Operation>
void handOver(Group& group, woxVisitor* visitor, Operation operation, const char* blockKind, const char* type) {
    if (!group.isOpen()) return;
    const Group::Content content = group.close();
    logLine(LogFlag::General, "Tagging %zu %s %s objects having %zu tag ids", content.objects.size(), type, blockKind,
            content.tagIds.size());
    (visitor->*operation)(type, content.objects, content.tagIds);
}

/// Follows the rows and cells of a table, which may have begun on an earlier page and may go on on a later one.
class TableWriter {
public:
    explicit TableWriter(woxVisitor& visitor) : visitor_(visitor) {}

    void write(woxGraphicObject* object, Marks marks) {
        beginParts(marks);
        if (marks.begins(kCell)) {
            beginCell();
        } else if (!cell_.isOpen() && marks.is(kCell) && (marks.mark == 0 || marks.mark == Marks::endBit(kCell))) {
            continuedCell_ = true;
            cell_.open();
        }
        cell_.addIfOpen(object);
        if (marks.ends(kCell) && cell_.isOpen()) endCell();
        endParts(marks);
    }

    void finish() {
        if (cell_.isOpen()) handOver(cell_.close());
    }

private:
    /// Follows the tag ids of a cell that the next one cut short.
    static constexpr int kUnfinishedCell = -1;

    void beginParts(Marks marks) {
        if (marks.begins(kTable)) visitor_.tagBeginTable();
        if (marks.begins(kTableHeader)) visitor_.tagBeginTableHeader();
        if (marks.begins(kTableBody)) visitor_.tagBeginTableBody();
        if (marks.begins(kTableFooter)) visitor_.tagBeginTableFooter();
        if (marks.begins(kRow)) {
            ++row_;
            column_ = 0;
            visitor_.tagBeginTableRow(false);
        }
        if (marks.begins(kHeaderRow)) {
            inHeaderRow_ = true;
            visitor_.tagBeginTableRow(true);
        }
    }

    void endParts(Marks marks) {
        if (marks.ends(kHeaderRow)) {
            visitor_.tagEndTableRow(true);
            inHeaderRow_ = false;
        }
        if (marks.ends(kRow)) visitor_.tagEndTableRow(false);
        if (marks.ends(kTableHeader)) visitor_.tagEndTableHeader();
        if (marks.ends(kTableBody)) visitor_.tagEndTableBody();
        if (marks.ends(kTableFooter)) visitor_.tagEndTableFooter();
        if (marks.ends(kTable)) visitor_.tagEndTable();
    }

    void beginCell() {
        if (cell_.isOpen()) {
            Group::Content unfinished = cell_.close();
            if (!unfinished.tagIds.empty()) unfinished.tagIds.push_back(kUnfinishedCell);
            continuedCell_ = false;
            handOver(unfinished);
        }
        ++column_;
        cell_.open();
    }

    void endCell() {
        const Group::Content content = cell_.close();
        content.objects.front()->setContinuedCell(std::exchange(continuedCell_, false));
        handOver(content);
    }

    void handOver(const Group::Content& content) {
        logLine(LogFlag::General, "Tagging %zu cell (R=%d,C=%d) objects having %zu tag ids", content.objects.size(),
                row_, column_, content.tagIds.size());
        visitor_.tagTableCellObjects(inHeaderRow_, content.objects, content.tagIds);
    }

    woxVisitor& visitor_;
    Group cell_;
    int row_ = 0;
    int column_ = 0;
    bool inHeaderRow_ = false;
    bool continuedCell_ = false;
};

}  // namespace

void woxContentBlock::write(woxVisitor* visitor) {
    if (!visitor) return;
    logLine(traceFlags(*visitor), "woxContentBlock::write begin");
    if (!objects_ || objects_->isEmpty() || type_ == Type::None) return;

    refreshTagInfo();
    visitor->writeBeginContentBlock(this);
    switch (type_) {
    case Type::Paragraph: writeParagraph(visitor); break;
    case Type::List: writeList(visitor); break;
    case Type::Table: writeTable(visitor); break;
    case Type::Illustration: writeIllustration(visitor); break;
    default: break;
    }
    visitor->writeEndContentBlock();
    logLine(traceFlags(*visitor), "woxContentBlock::write end");
}

void woxContentBlock::writeParagraph(woxVisitor* visitor) const {
    logLine(traceFlags(*visitor), "woxContentBlock::writeParagraph begin");
    visitor->tagBeginParagraph();
    Group group;
    forEachObject(*objects_, traceFlags(*visitor), [&](woxGraphicObject* object, Marks marks) {
        if (marks.beginsAny()) group.open();
        group.addIfOpen(object);
        if ((marks.mark & Marks::kEndBits) == 0) return;
        const char* type = marks.element == 0 ? "" : kParagraphTypeOfBit[std::countr_zero(marks.element)];
        handOver(group, visitor, &woxVisitor::tagParagraphObjects, "paragraph", type);
    });
    visitor->tagEndParagraph();
    logLine(traceFlags(*visitor), "woxContentBlock::writeParagraph end");
}

void woxContentBlock::writeList(woxVisitor* visitor) const {
    logLine(traceFlags(*visitor), "woxContentBlock::writeList begin");
    Group group;
    forEachObject(*objects_, traceFlags(*visitor), [&](woxGraphicObject* object, Marks marks) {
        if (marks.begins(kList)) visitor->tagBeginList();
        if (marks.begins(kListItem)) visitor->tagBeginListItem();
        if (marks.begins(kLabel) || marks.begins(kListBody)) group.open();
        group.addIfOpen(object);
        if (marks.ends(kLabel) || marks.ends(kListBody)) {
            handOver(group, visitor, &woxVisitor::tagListItemObjects, "list", marks.ends(kListBody) ? "LBody" : "Lbl");
        }
        if (marks.ends(kListItem)) visitor->tagEndListItem();
        if (marks.ends(kList)) visitor->tagEndList();
    });
    logLine(traceFlags(*visitor), "woxContentBlock::writeList end");
}

void woxContentBlock::writeTable(woxVisitor* visitor) const {
    logLine(traceFlags(*visitor), "woxContentBlock::writeTable begin");
    TableWriter table(*visitor);
    forEachObject(*objects_, traceFlags(*visitor),
                  [&](woxGraphicObject* object, Marks marks) { table.write(object, marks); });
    table.finish();
    logLine(traceFlags(*visitor), "woxContentBlock::writeTable end");
}

void woxContentBlock::writeIllustration(woxVisitor* visitor) const {
    logLine(traceFlags(*visitor), "woxContentBlock::writeIllustration begin");
    visitor->tagBeginIllustration();
    Group group;
    forEachObject(*objects_, traceFlags(*visitor), [&](woxGraphicObject* object, Marks marks) {
        if (marks.begins(kFigure)) group.open();
        group.addIfOpen(object);
        if ((marks.mark & Marks::endBit(kFigure)) == 0) return;
        handOver(group, visitor, &woxVisitor::tagIllustrationObjects, "illustration",
                 marks.is(kFigure) ? "Figure" : "");
    });
    visitor->tagEndIllustration();
    logLine(traceFlags(*visitor), "woxContentBlock::writeIllustration end");
}
