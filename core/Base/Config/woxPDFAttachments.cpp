#include "core/Base/Config/woxPDFAttachments.h"

#include "core/Base/woxUtils.h"

void _conf_pdfout_attachment::setFilename(const char* text) {
    woxUtils::setMutator(filename_, text);
}

void _conf_pdfout_attachment::setDescription(const char* text) {
    woxUtils::setMutator(description_, text);
}

void _conf_pdfout_attachment::setRelationship(const char* text) {
    woxUtils::setMutator(relationship_, text);
}

void _conf_pdfout_attachment::setMIMEType(const char* text) {
    woxUtils::setMutator(mimeType_, text);
}

int _conf_pdfout_attachment_list::addAttachment(const char* filename, const char* description, const char* relationship,
                                                const char* mimeType) {
    if (!filename) return -1;
    _conf_pdfout_attachment attachment;
    attachment.setFilename(filename);
    attachment.setDescription(description);
    attachment.setRelationship(relationship);
    attachment.setMIMEType(mimeType);
    attachments_.push_back(attachment);
    return 0;
}
