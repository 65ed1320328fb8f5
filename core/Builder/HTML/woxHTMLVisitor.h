#pragma once

#include "core/Builder/HTML/woxScriptVisitor.h"

/// HTML output: the visitor script writes it, always with the page's top left corner as the origin.
class woxHTMLVisitor final : public woxScriptVisitor {
public:
    woxHTMLVisitor(woxIni& settings, woxOutputCounts& counts);

    /// The script is not asked.
    void setCoordinateSystemAxisOrigin() override;
    /// Raises E100 for a page without a width or a height, whose content no browser would show.
    void initializePage(woxPage* page) override;
};
