#include "core/Builder/AFP/woxAFPPageContext.h"

#include <algorithm>
#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxLogStream.h"
#include "core/DataStructures/Content/woxGraphicObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/Page/Page.h"
#include "deplibs/wox/libafp/Text/TextItems.h"

bool woxAFPPageContext::wantsGeneral() const {
    return log.wants(LogFlag::General);
}

bool woxAFPPageContext::isLevelAll() const {
    return log.isLevelAll();
}

float woxAFPPageContext::scaleOf(const woxGraphicObject& object) const {
    return object.scaleTo(static_cast<float>(page.resolution));
}

void woxAFPPageContext::dropPageAndThrow(const char* message) {
    afpPage.reset();
    throwMessage(ErrorId::AfpLibrary, orEmpty(message));
}

void woxAFPPageContext::drawsText(woxGraphicObject& text) {
    if (drawnAfterGraphics.unbounded || !afpPage || !afpPage->getOpenGraphicObject()) return;
    // Measuring the text is of use only to areas whose own boxes are known.
    const _BBox* box = drawnAfterGraphics.areasBounded ? text.getBBox() : nullptr;
    if (!box) {
        drawnAfterGraphics.unbounded = true;
        return;
    }
    // Glyphs may reach beyond the advances and the ascent of their font: italics, accents, rounding.
    const float s = scaleOf(text);
    const float margin = (box->max.y - box->min.y) * s / 8 + 1;
    const _BBox drawn{{std::min(box->min.x, box->max.x) * s - margin, std::min(box->min.y, box->max.y) * s - margin},
                      {std::max(box->min.x, box->max.x) * s + margin, std::max(box->min.y, box->max.y) * s + margin}};
    std::optional<_BBox>& all = drawnAfterGraphics.box;
    all = all ? _BBox{{std::min(all->min.x, drawn.min.x), std::min(all->min.y, drawn.min.y)},
                      {std::max(all->max.x, drawn.max.x), std::max(all->max.y, drawn.max.y)}}
              : drawn;
}

void woxAFPPageContext::addLine(wox::afp::Line* rule) {
    drawnAfterGraphics.unbounded = true;
    try {
        afpPage->addLine(rule);
    } catch (wox::Error* caught) {
        std::unique_ptr<wox::Error> error(caught);
        dropPageAndThrow(error->getErrorMsg());
    }
}

void woxAFPPageContext::addImage(wox::Image* image) {
    try {
        afpPage->addImage(image);
    } catch (wox::Error* caught) {
        std::unique_ptr<wox::Error> error(caught);
        dropPageAndThrow(error->getErrorMsg());
    }
}

void woxAFPPageContext::reportUnwrittenContainer(const char* name, const char* reason) {
    warnLineAndLog(LogFlag::Detail, "Warning! Object container %s is not written: %s", name ? name : "null", reason);
    theResources().countUndrawnObject();
}
