#pragma once

#include <optional>
#include <string>

#include "core/Base/Config/woxPDFAttachments.h"
#include "deplibs/wox/common/woxNullableText.h"

/// The settings of the ini section "PDFOutput": signing, attachments, page mode and PDF version.
///
/// `woxIni` owns the one instance. Text setters drop enclosing double quotes, and null clears a text. The attachment
/// list and the version numbers exist only after `validateSelf`.
class woxPDFOutConfig {
public:
    static constexpr char kSectionName[] = "PDFOutput";
    static constexpr int kVersionNotSet = -1;

    void initialize() { *this = woxPDFOutConfig(); }

    /// Gives 0, or -1 for a null or unknown key.
    int setAttribute(const char* key, const char* value, bool fromIni);
    /// Null for an unknown key and for a text that is not set.
    const char* getAttribute(const char* key) const;

    /// Throws E048 or E004 for unusable signing settings or attachments; drops an invalid version with a warning.
    bool validateSelf(const char* iniDirectory);
    /// Builds the attachment list from the attachment text; false when there is no such text, and false with the
    /// reason when an entry is not closed or names no file.
    bool processAttachments(std::string* reason = nullptr);
    /// Checks that the attached files can be read, and joins relative names to the ini directory.
    bool validateAttachments(const char* iniDirectory, std::string* reason);

    bool isQuiet() const { return quiet_; }
    void setQuiet(bool on) { quiet_ = on; }

    bool isSign() const { return sign_; }
    const char* getSignAsText() const;
    void setSign(const char* text);
    const char* getSignEncryptedPassword() const { return encryptedPassword_.get(); }
    /// Also forgets the clear form of the previous password.
    void setSignEncryptedPassword(const char* text);
    /// The clear password, which the PDF output keeps here once it has decrypted it. No key reads or sets it.
    const char* getSignDecryptedPassword() const { return decryptedPassword_.get(); }
    void setSignDecryptedPassword(const char* text) { decryptedPassword_ = text; }
    const char* getSignCerficateFile() const { return certificateFile_.get(); }
    void setSignCerficateFile(const char* text);
    const char* getSignName() const { return signName_.get(); }
    void setSignName(const char* text);
    const char* getSignReason() const { return signReason_.get(); }
    void setSignReason(const char* text);
    const char* getSignLocation() const { return signLocation_.get(); }
    void setSignLocation(const char* text);

    const char* getAttachments() const { return attachments_.get(); }
    /// Takes `[{"filename":"a.xml","desc":"...","relation":"data","mime":"text/xml"},...]`.
    void setAttachments(const char* text);
    const _conf_pdfout_attachment_list* getAttachmentsList() const {
        return attachmentList_ ? &*attachmentList_ : nullptr;
    }

    const char* getPageMode() const { return pageMode_.get(); }
    void setPageMode(const char* text);

    const char* getVersion() const { return version_.get(); }
    void setVersion(const char* text);
    int getMajorVersion() const { return majorVersion_; }
    int getMinorVersion() const { return minorVersion_; }

private:
    void validateSigning() const;
    void buildAttachmentList(const char* iniDirectory);
    void validateVersion();

    bool quiet_ = false;
    bool sign_ = false;
    woxNullableText encryptedPassword_;
    woxNullableText decryptedPassword_;
    woxNullableText certificateFile_;
    woxNullableText signName_;
    woxNullableText signReason_;
    woxNullableText signLocation_;
    woxNullableText attachments_;
    std::optional<_conf_pdfout_attachment_list> attachmentList_;
    woxNullableText pageMode_;
    woxNullableText version_;
    int majorVersion_ = kVersionNotSet;
    int minorVersion_ = kVersionNotSet;
};
