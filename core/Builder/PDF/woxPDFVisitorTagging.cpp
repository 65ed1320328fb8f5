#include "core/Builder/PDF/woxPDFTagging.h"
#include "core/Builder/PDF/woxPDFVisitor.h"
#include "deplibs/wox/common/woxNullableText.h"

// The tagging calls of the content blocks, which make the structure elements of a tagged PDF.

namespace {

/// The type a block gives, or the element's own when it gives none.
std::string typeOr(const char* given, const char* fallback) {
    return isNullOrEmpty(given) ? fallback : given;
}

}  // namespace

void woxPDFVisitor::writeBeginContentBlock(woxContentBlock* block) {
    woxVisitor::writeBeginContentBlock(block);
    if (tagging_) tagging_->beginBlock(block);
}

void woxPDFVisitor::writeEndContentBlock() {
    woxVisitor::writeEndContentBlock();
    if (tagging_) tagging_->endBlock();
}

void woxPDFVisitor::tagParagraphObjects(const char* structureType, TaggedObjects objects, TagIds tagIds) {
    if (tagging_) tagging_->addElement(typeOr(structureType, "P"), objects, tagIds);
}

void woxPDFVisitor::tagIllustrationObjects(const char* structureType, TaggedObjects objects, TagIds tagIds) {
    if (tagging_) tagging_->addFigure(typeOr(structureType, "Figure"), objects, tagIds);
}

void woxPDFVisitor::tagBeginTable() {
    if (tagging_) tagging_->open("Table");
}

void woxPDFVisitor::tagEndTable() {
    if (tagging_) tagging_->close();
}

void woxPDFVisitor::tagBeginTableHeader() {
    if (tagging_) tagging_->open("THead");
}

void woxPDFVisitor::tagEndTableHeader() {
    if (tagging_) tagging_->close();
}

void woxPDFVisitor::tagBeginTableBody() {
    if (tagging_) tagging_->open("TBody");
}

void woxPDFVisitor::tagEndTableBody() {
    if (tagging_) tagging_->close();
}

void woxPDFVisitor::tagBeginTableFooter() {
    if (tagging_) tagging_->open("TFoot");
}

void woxPDFVisitor::tagEndTableFooter() {
    if (tagging_) tagging_->close();
}

void woxPDFVisitor::tagBeginTableRow(bool /*header*/) {
    if (tagging_) tagging_->open("TR");
}

void woxPDFVisitor::tagEndTableRow(bool /*header*/) {
    if (tagging_) tagging_->close();
}

void woxPDFVisitor::tagTableCellObjects(bool header, TaggedObjects objects, TagIds tagIds) {
    if (tagging_) tagging_->addElement(header ? "TH" : "TD", objects, tagIds);
}

void woxPDFVisitor::tagBeginList() {
    if (tagging_) tagging_->open("L");
}

void woxPDFVisitor::tagBeginListItem() {
    if (tagging_) tagging_->open("LI");
}

void woxPDFVisitor::tagListItemObjects(const char* structureType, TaggedObjects objects, TagIds tagIds) {
    if (tagging_) tagging_->addElement(typeOr(structureType, "LBody"), objects, tagIds, true);
}

void woxPDFVisitor::tagEndListItem() {
    if (tagging_) tagging_->close();
}

void woxPDFVisitor::tagEndList() {
    if (tagging_) tagging_->close();
}
