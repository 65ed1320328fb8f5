#pragma once

#include "deplibs/wox/libfont/DataStructures/woxFontTypes.h"

/// A font or code page in memory, as a parser reads it or a builder makes it.
class woxRepresentation {
public:
    woxRepresentation() = default;
    woxRepresentation(const woxRepresentation&) = delete;
    woxRepresentation& operator=(const woxRepresentation&) = delete;
    virtual ~woxRepresentation() = default;

    virtual WOX_REP_TYPE getType() const = 0;
};
