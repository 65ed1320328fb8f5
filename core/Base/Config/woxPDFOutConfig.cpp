#include "core/Base/Config/woxPDFOutConfig.h"

#include <algorithm>
#include <utility>

#include "core/Base/Config/woxSettingText.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

using namespace settingText;

namespace {

using Config = woxPDFOutConfig;

struct Accessors {
    void (Config::*set)(const char*);
    const char* (Config::*get)() const;
};

constexpr const char* kPageModes[] = {"UseNone", "UseOutlines", "UseThumbs", "UseAttachments"};

constexpr Named<Accessors> kKeys[] = {
    {"Sign", {&Config::setSign, &Config::getSignAsText}},
    {"SignPassword", {&Config::setSignEncryptedPassword, &Config::getSignEncryptedPassword}},
    {"SignCertificateFile", {&Config::setSignCerficateFile, &Config::getSignCerficateFile}},
    {"SignName", {&Config::setSignName, &Config::getSignName}},
    {"SignReason", {&Config::setSignReason, &Config::getSignReason}},
    {"SignLocation", {&Config::setSignLocation, &Config::getSignLocation}},
    {"Attachments", {&Config::setAttachments, &Config::getAttachments}},
    {"PageMode", {&Config::setPageMode, &Config::getPageMode}},
    {"PDFVersion", {&Config::setVersion, &Config::getVersion}},
};

constexpr int kMajorVersion = 1;
constexpr int kLowestMinorVersion = 1;
constexpr int kHighestMinorVersion = 7;

/// A minor version number, or why the text names none.
struct VersionCheck {
    int minor = Config::kVersionNotSet;
    std::string objection;
};

VersionCheck refuse(std::string objection) {
    return {.objection = std::move(objection)};
}

VersionCheck checkVersion(const std::string& text) {
    if (std::ranges::count(text, '.') != 1) return refuse("Missing '.' separator");
    const size_t separator = text.find('.');
    if (separator == 0) return refuse(formatText("Version (%s) starts with '.' separator", text.c_str()));

    const auto major = wholeNumber(text.substr(0, separator).c_str());
    if (!major) return refuse("Major version is not number");
    if (*major != kMajorVersion) return refuse(formatText("Invalid major version (%d)", *major));

    const auto minor = wholeNumber(text.c_str() + separator + 1);
    if (!minor) return refuse("Minor version is not number");
    if (*minor < kLowestMinorVersion || *minor > kHighestMinorVersion) {
        return refuse(formatText("Invalid minor version (%d)", *minor));
    }
    return {*minor, ""};
}

}  // namespace

int woxPDFOutConfig::setAttribute(const char* key, const char* value, bool /*fromIni*/) {
    const auto accessors = valueOf(kKeys, key);
    if (!accessors) return -1;
    (this->*accessors->set)(withoutBlanksOrNull(value).get());
    return 0;
}

const char* woxPDFOutConfig::getAttribute(const char* key) const {
    const auto accessors = valueOf(kKeys, key);
    return accessors ? (this->*accessors->get)() : nullptr;
}

const char* woxPDFOutConfig::getSignAsText() const {
    return onOffText(sign_);
}

void woxPDFOutConfig::setSign(const char* text) {
    sign_ = isOn(text);
}

void woxPDFOutConfig::setSignEncryptedPassword(const char* text) {
    woxUtils::setMutator(encryptedPassword_, text);
    decryptedPassword_.reset();
}

void woxPDFOutConfig::setSignCerficateFile(const char* text) {
    woxUtils::setMutator(certificateFile_, text);
}

void woxPDFOutConfig::setSignName(const char* text) {
    woxUtils::setMutator(signName_, text);
}

void woxPDFOutConfig::setSignReason(const char* text) {
    woxUtils::setMutator(signReason_, text);
}

void woxPDFOutConfig::setSignLocation(const char* text) {
    woxUtils::setMutator(signLocation_, text);
}

void woxPDFOutConfig::setAttachments(const char* text) {
    woxUtils::setMutator(attachments_, text);
    attachmentList_.reset();
}

void woxPDFOutConfig::setPageMode(const char* text) {
    woxUtils::setMutator(pageMode_, text);
}

void woxPDFOutConfig::setVersion(const char* text) {
    woxUtils::setMutator(version_, text);
}

bool woxPDFOutConfig::validateSelf(const char* iniDirectory) {
    // A viewer opens an unknown page mode as UseNone; a misspelt one must not pass unnoticed.
    if (pageMode_ &&
        !std::ranges::any_of(kPageModes, [&](const char* name) { return equalsIgnoringCase(pageMode_.get(), name); })) {
        logLine(LogFlag::General, "Warning! Invalid Page Mode (%s), Using default Page Mode UseNone", pageMode_.get());
        if (!quiet_)
            printConsole("Warning! Invalid Page Mode (%s), Using default Page Mode UseNone\n", pageMode_.get());
    }
    if (sign_) validateSigning();
    if (attachments_ && !attachmentList_) buildAttachmentList(iniDirectory);
    validateVersion();
    return true;
}

void woxPDFOutConfig::validateSigning() const {
    if (encryptedPassword_.isNullOrEmpty()) {
        throwMessage(ErrorId::InvalidParameter, kSectionName, "SignPassword", "null");
    }
    if (certificateFile_.isNullOrEmpty()) {
        throwMessage(ErrorId::InvalidParameter, kSectionName, "SignCertificateFile", "null");
    }
    if (!woxUtils::isFile(certificateFile_.get())) {
        throwMessage(ErrorId::FileNotFound, "PFX Certificate", certificateFile_);
    }
}

void woxPDFOutConfig::buildAttachmentList(const char* iniDirectory) {
    std::string reason = attachments_.get();
    if (processAttachments(&reason) && validateAttachments(iniDirectory, &reason)) return;
    // A list that stayed would pass the next validation unchecked.
    attachmentList_.reset();
    throwMessage(ErrorId::InvalidParameter, kSectionName, "Attachments", reason);
}

void woxPDFOutConfig::validateVersion() {
    majorVersion_ = minorVersion_ = kVersionNotSet;
    if (!version_) return;

    const VersionCheck check = checkVersion(version_.get());
    if (check.objection.empty()) {
        majorVersion_ = kMajorVersion;
        minorVersion_ = check.minor;
        return;
    }
    const std::string warning = formatText(
        "Warning! Ignored invalid PDFVersion (%s). Reason: %s. Using the default (PDF version auto determined on "
        "demand)",
        version_.get(), check.objection.c_str());
    logLine(LogFlag::General, "%s", warning.c_str());
    if (!quiet_) printConsole("%s\n", warning.c_str());
    version_.reset();
}
