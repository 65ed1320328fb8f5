#pragma once

#include "core/DataStructures/Document/woxFormPage.h"

/// A page of mixed-mode data. Its texts are AFP texts, and `bind` translates them as such.
class woxMMDPage : public woxFormPage {
public:
    explicit woxMMDPage(const woxIni& settings) : woxFormPage(settings, mediaType::MixedModePage) {}
    /// A copy page. It shares the content, and of the rest has only the two ids.
    woxMMDPage(const woxMMDPage& original);

    Type getSubType() const override { return Type::MixedMode; }
    void bind(const woxIni& settings) override;
    void write(woxVisitor* visitor) override { writePage(visitor); }
};
