#include "core/Builder/AFP/woxAFPPageContext.h"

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

void woxAFPPageContext::addLine(wox::afp::Line* rule) {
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
