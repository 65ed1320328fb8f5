#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/DataStructures/Resources/woxMapCodedFont.h"
#include "core/DataStructures/Resources/woxRes.h"

class woxCodePage;

/// A font, overlay or other resource that an environment maps under a local id. It is only a name and a type until
/// its media binds it. The registry owns the resource and the code page.
class woxMappedRes {
public:
    woxMappedRes(uint8_t localId, woxRes* resource);
    woxMappedRes(uint8_t localId, woxRes::ResType type, const char* name);

    int writeIndirectObjectReference(woxVisitor* visitor);
    /// The entry as the resource listing shows it.
    std::string toString() const;

    uint8_t getLocalID() const { return localId_; }
    void setLocalID(uint8_t id) { localId_ = id; }
    woxRes::ResType getMappedResType() const { return type_; }
    void setMappedResType(woxRes::ResType type) { type_ = type; }
    woxRes* getMappedRes() const { return resource_; }
    void setMappedRes(woxRes* resource) { resource_ = resource; }
    const char* getMappedResName() const { return name_.get(); }
    void setMappedResName(const char* name) { name_ = name; }

    // Fonts

    /// Whether the font is named by a font global id.
    bool isFGIDFont() const { return fgidFont_; }
    void setFGIDFont(bool fgidFont) { fgidFont_ = fgidFont; }
    woxMapCodedFont* getMapCodedFont() const { return mapCodedFont_.get(); }
    void setMapCodedFont(std::unique_ptr<woxMapCodedFont> entry) { mapCodedFont_ = std::move(entry); }
    woxCodePage* getMappedCodePage() const { return codePage_; }
    void setMappedCodePage(woxCodePage* codePage) { codePage_ = codePage; }
    const char* getCodePageName() const { return codePageName_.get(); }
    void setCodePageName(const char* name) { codePageName_ = name; }
    bool isCodePageFound() const { return codePageFound_; }
    void setCodePageFound(bool found) { codePageFound_ = found; }
    /// That of the code page; null without one.
    const char* getEncoding() const;

private:
    uint8_t localId_;
    woxRes::ResType type_;
    woxNullableText name_;
    woxRes* resource_ = nullptr;
    std::unique_ptr<woxMapCodedFont> mapCodedFont_;
    woxCodePage* codePage_ = nullptr;
    woxNullableText codePageName_;
    bool fgidFont_ = false;
    bool codePageFound_ = false;
};
