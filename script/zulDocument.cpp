#include <string>

#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxUserData.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "core/DataStructures/Metadata/Tag.h"
#include "deplibs/wox/common/woxText.h"
#include "script/zulPackages.h"

using namespace zulPhase;

namespace {

constexpr zulPhases kChanges = zulIn(Initialize, FinalizeDoc, Finalize);
constexpr zulPhases kReads = zulIn(Initialize, Finalize);
constexpr zulPhases kWritten = zulAllBut(FinalizeDoc);

woxDocument& document(zulCall& call) {
    return *call.self<woxDocument>();
}

/// The text up to its last ".", or all of it.
std::string withoutExtension(const char* name) {
    const std::string text = name ? name : "";
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

void setOutputFilename(zulCall& call) {
    const char* name = call.text(1);
    woxDocument& doc = document(call);
    doc.setOutputFilename(name);
    doc.setSimpleFilename(name ? withoutExtension(name).c_str() : nullptr);
}

/// Adds a record the script made; -1 when it is not the script's to give.
template <typename T, typename Add>
void addRecord(zulCall& call, const char* parameter, int added, Add add) {
    T* record = call.object<T>(1, parameter);
    woxDocument& doc = document(call);
    std::unique_ptr<T> owned = zulAdopt(call.perl(), record);
    if (!owned) return call.returnInteger(-1);
    call.returnInteger(add(doc, std::move(owned)) < 0 ? -1 : added);
}

void addPage(zulCall& call) {
    woxPage* page = call.object<woxPage>(1, "pmPagePar");
    const auto id = call.integer<uint32_t>(2);
    woxDocument& doc = document(call);
    if (page->getScope() == woxPage::Scope::Global) {
        doc.addPage(page, id);
        return;
    }
    // A page the model owns already cannot get a second owner.
    std::unique_ptr<woxPage> owned = zulAdopt(call.perl(), page);
    if (!owned) throw "Error! \"Document->addPage\" is only for pages made by zul::Page->new";
    if (doc.addPage(owned.get(), id)) {
        owned.release();
    } else {
        zulNew(call.perl(), std::move(owned));
    }
}

void addComment(zulCall& call) {
    auto* comment = call.object<woxComment>(1, "pmCommentPar");
    woxDocument& doc = document(call);
    std::unique_ptr<woxComment> owned = zulAdopt(call.perl(), comment);
    if (!owned || doc.addComment(std::move(owned)) < 0) throw "Error! Unable to add comment to document";
}

constexpr zulMethod kMethods[] = {
    {"setName", "THIS, pcNamePar", kChanges,
     [](zulCall& c) {
         const char* name = c.text(1);
         document(c).setDocName(name);
     }},
    {"setOutputFilename", "THIS, pcOutputFilenamePar", kChanges, setOutputFilename},
    {"setSimpleResourceGroupName", "THIS, pcSimpleResourceGroupNamePar", kChanges,
     [](zulCall& c) {
         const char* name = c.text(1);
         document(c).setSimpleResourceGroupName(name);
     }},
    {"getName", "THIS", kReads, [](zulCall& c) { c.returnText(document(c).getDocName()); }},
    {"getSize", "THIS", kWritten, [](zulCall& c) { c.returnUnsigned(document(c).getOutputFileSize()); }},
    {"getSimpleFilename", "THIS", kReads, [](zulCall& c) { c.returnText(document(c).getSimpleFilename()); }},
    {"getOutputFilename", "THIS", kReads, [](zulCall& c) { c.returnText(document(c).getOutputFilename()); }},
    {"getSimpleResourceGroupName", "THIS", kReads,
     [](zulCall& c) { c.returnText(document(c).getSimpleResourceGroupName()); }},
    {"getFirstBookmark", "THIS", kReads, [](zulCall& c) { c.returnObject(document(c).getFirstTag()); }},
    {"getNextBookmark", "THIS", kReads, [](zulCall& c) { c.returnObject(document(c).getNextTag()); }},
    {"getPID", "THIS", kReads,
     [](zulCall& c) {
         document(c);
         c.returnText(woxDocument::getPID());
     }},
    {"getId", "THIS", kReads, [](zulCall& c) { c.returnUnsigned(document(c).getId()); }},
    {"getPageCount", "THIS", kWritten, [](zulCall& c) { c.returnUnsigned(document(c).getPageCount()); }},
    {"getProperty", "THIS, pcPropertyNamePar", kReads,
     [](zulCall& c) {
         const char* name = c.text(1);
         // The language that the input gives its document, which tagged output states too.
         if (name && equalsIgnoringCase(name, "Language")) return c.returnText(document(c).getLanguage());
         c.returnText(name ? document(c).getProperty(name) : (document(c), nullptr));
     }},
    {"getMetaDataStream", "THIS", kReads, [](zulCall& c) { c.returnText(document(c).getMetaDataStream()); }},
    {"getFirstIndex", "THIS", kReads, [](zulCall& c) { c.returnObject(document(c).getFirstIndex()); }},
    {"getNextIndex", "THIS", kReads, [](zulCall& c) { c.returnObject(document(c).getNextIndex()); }},
    {"getFirstUserData", "THIS", kReads, [](zulCall& c) { c.returnObject(document(c).getFirstUserData()); }},
    {"getNextUserData", "THIS", kReads, [](zulCall& c) { c.returnObject(document(c).getNextUserData()); }},
    {"getUserData", "THIS, pcIdPar", kReads,
     [](zulCall& c) {
         const char* id = c.text(1);
         c.returnObject(document(c).getUserData(id));
     }},
    {"getFirstPage", "THIS", kWritten, [](zulCall& c) { c.returnObject(document(c).getFirstPage()); }},
    {"getNextPage", "THIS", kWritten, [](zulCall& c) { c.returnObject(document(c).getNextPage()); }},
    {"addIndex", "THIS, pmIndexPar", kChanges,
     [](zulCall& c) {
         addRecord<woxAttributeElement>(c, "pmIndexPar", 0,
                                        [](woxDocument& doc, auto owned) { return doc.addIndex(std::move(owned)); });
     }},
    {"addUserData", "THIS, pmUserDataPar", kChanges,
     [](zulCall& c) {
         addRecord<woxUserData>(c, "pmUserDataPar", 1,
                                [](woxDocument& doc, auto owned) { return doc.addUserData(std::move(owned)); });
     }},
    {"addBookmark", "THIS, pcNamePar, pcValuePar = NULL", kChanges,
     [](zulCall& c) {
         const char* name = c.text(1);
         const char* value = c.text(2);
         c.returnInteger(document(c).addBookmark(name, value));
     }},
    {"addNOP", "THIS, pmNOPPar", kChanges,
     [](zulCall& c) {
         addRecord<woxNOP>(c, "pmNOPPar", 0, [](woxDocument& doc, auto owned) { return doc.addNOP(std::move(owned)); });
     }},
    {"getOutputBuffer", "THIS", kWritten,
     [](zulCall& c) {
         const woxDocument& doc = document(c);
         c.returnBytes(doc.getOutputBuffer(), doc.getOutputBufferLength());
     }},
    {"getOutputBufferLength", "THIS", kWritten,
     [](zulCall& c) { c.returnUnsigned(document(c).getOutputBufferLength()); }},
    {"addPage", "THIS, pmPagePar, uiPageIdPar", kChanges, addPage},
    {"addBookmarkN", "THIS, pmBookmarkPar", kChanges,
     [](zulCall& c) {
         auto* tag = c.object<woxTag>(1, "pmBookmarkPar");
         woxDocument& doc = document(c);
         std::unique_ptr<woxTag> owned = zulAdopt(c.perl(), tag);
         if (!owned) throw "Error! \"Document->addBookmarkN\" is only for bookmarks made by zul::Bookmark->new";
         doc.addTag(std::move(owned));
     }},
    {"addComment", "THIS, pmCommentPar", kChanges, addComment},
    {"getFirstComment", "THIS", kReads, [](zulCall& c) { c.returnObject(document(c).getFirstComment()); }},
    {"getNextComment", "THIS", kReads, [](zulCall& c) { c.returnObject(document(c).getNextComment()); }},
    {"addAttachment", "THIS, pcFilenamePar, pcDescriptionPar, pcRelationshipPar = NULL, pcMIMETypePar = NULL", kChanges,
     [](zulCall& c) {
         const char* file = c.text(1);
         const char* description = c.text(2);
         const char* relationship = c.text(3);
         const char* mimeType = c.text(4);
         document(c).addAttachment(file, description, relationship, mimeType);
     }},
};

}  // namespace

const zulPackage zulDocumentPackage{"zul::Document", "Document", "Document", kMethods};
