#include <cstdint>
#include <memory>

#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxIPSPage.h"
#include "core/DataStructures/Metadata/ContentTag.h"
#include "core/DataStructures/Metadata/Tag.h"
#include "script/zulPackages.h"

using namespace zulPhase;
using de::tarn::ips::metainfo::ContentTag;

namespace {

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Finalize);

woxTag& bookmark(zulCall& call) {
    return *call.self<woxTag>();
}

/// Target, colour and style belong to bookmarks; other tags have none.
ContentTag* content(zulCall& call) {
    return dynamic_cast<ContentTag*>(&bookmark(call));
}

/// Whether the tag is the tree or lies in it.
bool holds(const woxTag& tree, const woxTag* tag) {
    if (&tree == tag) return true;
    const auto* children = tree.getChildrenList();
    for (const auto* node = children ? children->getFirst() : nullptr; node; node = node->getNextNode()) {
        if (holds(*node->getInfo(), tag)) return true;
    }
    return false;
}

void addChild(zulCall& call) {
    woxTag* child = call.object<woxTag>(1, "pmChildPar");
    woxTag& parent = bookmark(call);
    // A tree that held its own parent would never be freed, and a walk of it would never end.
    if (holds(*child, &parent)) throw "Error! \"Bookmark->addChild\" cannot link a bookmark below itself";
    std::unique_ptr<woxTag> owned = zulAdopt(call.perl(), child);
    if (!owned) throw "Error! \"Bookmark->addChild\" is only for bookmarks made by zul::Bookmark->new";
    parent.addChild(std::move(owned));
}

/// From the parent that the bookmark records, which deletes it with its children.
void remove(zulCall& call) {
    woxTag& b = bookmark(call);
    switch (b.getParentType()) {
    case woxTag::ParentType::Document:
        if (woxDocument* document = b.getDocumentParent()) document->removeTag(&b);
        break;
    case woxTag::ParentType::Page:
        if (woxIPSPage* page = b.getPageParent()) page->removeTag(&b);
        break;
    case woxTag::ParentType::Tag:
        if (woxTag* parent = b.getTagParent()) parent->removeChild(&b);
        break;
    case woxTag::ParentType::None: break;
    }
}

template <typename Change>
void changeContent(zulCall& call, Change change) {
    if (ContentTag* tag = content(call)) change(*tag);
}

constexpr zulMethod kMethods[] = {
    {"new", "CLASS", kChanges,
     [](zulCall& c) {
         const char* package = c.className();
         c.returnObject(zulNew<woxTag>(c.perl(), std::make_unique<ContentTag>()), package);
     }},
    {"setTitle", "THIS, pcTitlePar", kChanges,
     [](zulCall& c) {
         const char* title = c.text(1);
         bookmark(c).setName(title);
     }},
    {"setLevelNumber", "THIS, iLevelNumberPar", kChanges,
     [](zulCall& c) {
         const auto level = c.integer<int32_t>(1);
         bookmark(c).setLevelNr(level);
     }},
    {"setTargetType", "THIS, typePar", kChanges,
     [](zulCall& c) {
         const auto type = static_cast<ContentTag::TargetType>(c.integer<uint8_t>(1));
         changeContent(c, [&](ContentTag& tag) { tag.setTargetType(type); });
     }},
    {"setTargetName", "THIS, pcTargetNamePar", kChanges,
     [](zulCall& c) {
         const char* name = c.text(1);
         changeContent(c, [&](ContentTag& tag) { tag.setTargetName(name); });
     }},
    {"setColor", "THIS, lColorPar", kChanges,
     [](zulCall& c) {
         const auto color = c.integer<long>(1);
         changeContent(c, [&](ContentTag& tag) { tag.setForeColor(woxColorSpace::RGB, color); });
     }},
    {"setBoldFont", "THIS, bBoldPar", kChanges,
     [](zulCall& c) {
         const bool on = c.truth(1);
         changeContent(c, [&](ContentTag& tag) { tag.setBoldFont(on); });
     }},
    {"setItalicFont", "THIS, bItalicPar", kChanges,
     [](zulCall& c) {
         const bool on = c.truth(1);
         changeContent(c, [&](ContentTag& tag) { tag.setItalicFont(on); });
     }},
    {"getTitle", "THIS", kReads, [](zulCall& c) { c.returnText(bookmark(c).getName()); }},
    {"getLevelNumber", "THIS", kReads, [](zulCall& c) { c.returnInteger(bookmark(c).getLevelNr()); }},
    {"getTargetType", "THIS", kReads,
     [](zulCall& c) {
         const ContentTag* tag = content(c);
         c.returnUnsigned(static_cast<uint8_t>(tag ? tag->getTargetType() : ContentTag::TargetType::None));
     }},
    {"getTargetName", "THIS", kReads,
     [](zulCall& c) {
         const ContentTag* tag = content(c);
         c.returnText(tag ? tag->getTargetName() : nullptr);
     }},
    {"getFirstChild", "THIS", kReads, [](zulCall& c) { c.returnObject(bookmark(c).getFirstChild()); }},
    {"getNextChild", "THIS", kReads, [](zulCall& c) { c.returnObject(bookmark(c).getNextChild()); }},
    {"getColor", "THIS", kReads,
     [](zulCall& c) {
         const ContentTag* tag = content(c);
         c.returnInteger(tag ? tag->getForeColor() : 0);
     }},
    {"isBoldFont", "THIS", kReads,
     [](zulCall& c) {
         const ContentTag* tag = content(c);
         c.returnBool(tag && tag->isBoldFont());
     }},
    {"isItalicFont", "THIS", kReads,
     [](zulCall& c) {
         const ContentTag* tag = content(c);
         c.returnBool(tag && tag->isItalicFont());
     }},
    {"addChild", "THIS, pmChildPar", kChanges, addChild},
    {"remove", "THIS", kChanges, remove},
};

static_assert(std::size(kMethods) == 19);

}  // namespace

const zulPackage zulBookmarkPackage{"zul::Bookmark", "Bookmark", "Bookmark", kMethods};
