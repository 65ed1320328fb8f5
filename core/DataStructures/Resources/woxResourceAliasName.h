#pragma once

#include <memory>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Resources/woxAliasFont.h"
#include "core/DataStructures/Resources/woxRes.h"

/// Pairs the name by which the print data refers to a resource with the name under which it is stored.
class woxResourceAliasName {
public:
    virtual ~woxResourceAliasName() = default;

    virtual woxRes::ResType getType() const = 0;

    bool isUsed() const { return used_; }
    void setUsed(bool used) { used_ = used; }
    const char* getResourceName() const { return resourceName_.get(); }
    void setResourceName(const char* name) { resourceName_ = name; }
    const char* getAliasName() const { return aliasName_.get(); }
    void setAliasName(const char* name) { aliasName_ = name; }

private:
    bool used_ = false;
    woxNullableText resourceName_;
    woxNullableText aliasName_;
};

/// The alias of a resource of one type.
template <woxRes::ResType Type>
class woxTypedAliasName : public woxResourceAliasName {
public:
    woxRes::ResType getType() const override { return Type; }
};

using woxOverlayAliasName = woxTypedAliasName<woxRes::ResType::Overlay>;
using woxPageSegmentAliasName = woxTypedAliasName<woxRes::ResType::PageSegment>;
using woxCodedFontAliasName = woxTypedAliasName<woxRes::ResType::Font>;
using woxCodePageAliasName = woxTypedAliasName<woxRes::ResType::CodePage>;
using woxFormDefAliasName = woxTypedAliasName<woxRes::ResType::FormDef>;
using woxGOCAAliasName = woxTypedAliasName<woxRes::ResType::GOCA>;
using woxObjectAliasName = woxTypedAliasName<woxRes::ResType::ObjectContainer>;

/// The alias of a character set, which can also name Type 1 fonts that stand for it.
class woxCharSetAliasName : public woxTypedAliasName<woxRes::ResType::Font> {
public:
    /// Ignores a null font name.
    void addAliasFont(const char* fontName, const char* pfbName);
    /// Null until the first is added.
    woxLinkedList<woxAliasFont>* getAliasFontList() const { return aliasFonts_.get(); }
    void setAliasFontList(std::unique_ptr<woxLinkedList<woxAliasFont>> fonts) { aliasFonts_ = std::move(fonts); }

private:
    std::unique_ptr<woxLinkedList<woxAliasFont>> aliasFonts_;
};
