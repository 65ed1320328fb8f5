#pragma once

#include "deplibs/wox/common/woxNullableText.h"

/// Another name for a font, with the file of its Type 1 program. Both are kept without enclosing double quotes.
class woxAliasFont {
public:
    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = setMutator(name); }
    const char* getPFBName() const { return pfbName_.get(); }
    void setPFBName(const char* name) { pfbName_ = setMutator(name); }

private:
    static woxNullableText setMutator(const char* text);

    woxNullableText name_;
    woxNullableText pfbName_;
};
