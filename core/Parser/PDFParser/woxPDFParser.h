#pragma once

#include "core/Parser/woxParser.h"

/// What the document parser and the page parser of PDF input share: they write to the pool's log.
class woxPDFParser : public virtual woxParser {
public:
    woxPDFParser();
    Type getType() const override { return Type::PDF; }
};
