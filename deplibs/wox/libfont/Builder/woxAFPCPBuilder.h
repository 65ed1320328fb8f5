#pragma once

#include <memory>

#include "deplibs/wox/libfont/Builder/woxFontBuilder.h"

struct tagCPMapping;

/// Makes the AFP code page resource of a code page, for AFP output: one index entry per named code point, under its
/// Differences name when it has one. With the force flag set and the use flags saying so, the index is sorted by
/// name; otherwise it keeps code point order. The result is a `woxAFPCPRepresentation`.
class woxAFPCPBuilder : public woxCodePageBuilder {
public:
    void initialize() {}

    /// Null: code pages are built from a `woxCodePage` only.
    std::unique_ptr<woxRepresentation> build(woxRepresentation*) override { return nullptr; }
    /// Null for no code page.
    std::unique_ptr<woxRepresentation> build(const woxCodePage* codePage) override;

    /// The order of an index sorted by name: below 0 when `a` comes first. An empty slot comes first.
    static int compare(const tagCPMapping* a, const tagCPMapping* b);
};
