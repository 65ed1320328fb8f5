#include <algorithm>
#include <memory>

#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

constexpr zulPhases kChanges = zulIn(FinalizeDoc, Finalize);

woxComment& comment(zulCall& call) {
    return *call.self<woxComment>();
}

void setEBCDICValue(zulCall& call) {
    const auto bytes = call.bytes(1);
    const auto length = call.integer<long>(2);
    // Never more bytes than the script gave.
    const long taken = std::min(length, static_cast<long>(bytes.size()));
    comment(call).setEBCDICValueAll(bytes.empty() ? nullptr : bytes.data(), taken);
}

void remove(zulCall& call) {
    woxComment& c = comment(call);
    woxCommentNode* node = c.getNode();
    woxDocument* document = nullptr;
    woxPage* page = nullptr;
    c.getParent(&document);
    c.getParent(&page);
    // The owner deletes the comment.
    if (document) {
        document->removeComment(node);
    } else if (page) {
        page->removeComment(node);
    }
}

constexpr zulMethod kMethods[] = {
    {"new", "CLASS", kChanges,
     [](zulCall& c) {
         const char* package = c.className();
         c.returnObject(zulNew(c.perl(), std::make_unique<woxComment>()), package);
     }},
    {"setValue", "THIS, pcValuePar", kChanges,
     [](zulCall& c) {
         const char* value = c.text(1);
         comment(c).setValueAll(value);
     }},
    {"setEBCDICValue", "THIS, pbyEBCDICValuePar, lLengthPar", zulIn(Initialize, FinalizeDoc, Finalize), setEBCDICValue},
    {"getValue", "THIS", zulIn(Finalize), [](zulCall& c) { c.returnText(comment(c).getValue()); }},
    {"getLength", "THIS", zulIn(Finalize), [](zulCall& c) { c.returnInteger(comment(c).getLength()); }},
    {"getEBCDICValue", "THIS", zulIn(Initialize, InitializeDoc, Finalize),
     [](zulCall& c) {
         const woxComment& held = comment(c);
         const woxByteSpan bytes = held.ebcdicBytes();
         c.returnBytes(held.getEBCDICValue() ? bytes.data() : nullptr, bytes.size());
     }},
    {"remove", "THIS", kChanges, remove},
};

}  // namespace

const zulPackage zulCommentPackage{"zul::Comment", "Comment", "Comment", kMethods};
