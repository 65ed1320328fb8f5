#pragma once

#include "deplibs/wox/libafp/General/Object.h"
#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"

// Each of these holds one reference to a resource that was built for AFP output. Take a reference of your own, and
// the resource outlives the representation.

namespace wox::afp {
class ResCharacterSet;
class ResCodePage;
}  // namespace wox::afp

class woxAFPCSRepresentation : public woxFontRepresentation {
public:
    WOX_REP_TYPE getType() const override { return WOX_RT_AFP_CHARSET; }

    const wox::Ref<wox::afp::ResCharacterSet>& getResCharacterSet() const { return characterSet_; }
    void setResCharacterSet(const wox::Ref<wox::afp::ResCharacterSet>& characterSet) { characterSet_ = characterSet; }
    void setResCharacterSetToNULL() { characterSet_.reset(); }

private:
    wox::Ref<wox::afp::ResCharacterSet> characterSet_;
};

/// The root of the representations that are code pages.
class woxCodePageRepresentation : public woxRepresentation {};

class woxAFPCPRepresentation : public woxCodePageRepresentation {
public:
    WOX_REP_TYPE getType() const override { return WOX_RT_AFP_CODEPAGE; }

    const wox::Ref<wox::afp::ResCodePage>& getResCodePage() const { return codePage_; }
    void setResCodePage(const wox::Ref<wox::afp::ResCodePage>& codePage) { codePage_ = codePage; }
    void setResCodePageToNULL() { codePage_.reset(); }

private:
    wox::Ref<wox::afp::ResCodePage> codePage_;
};
