#include "core/Builder/HTML/woxScriptVisitor.h"

#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxAnnotationObject.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxBoxObject.h"
#include "core/DataStructures/Content/woxCurveObject.h"
#include "core/DataStructures/Content/woxCurvedLineObjects.h"
#include "core/DataStructures/Content/woxLineObject.h"
#include "core/DataStructures/Content/woxMarkerObject.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "core/DataStructures/Script/woxVisitorMethodsFactory.h"
#include "core/DataStructures/Text/woxTextObject.h"
#include "core/General/woxIni.h"
#include "core/General/woxLogStream.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxPendingFile.h"

namespace {

using Origin = woxCoordinateSystem::nativeAxisOrigin;

struct OriginChoice {
    Origin origin;
    const char* name;
};

constexpr OriginChoice kOrigins[] = {
    {Origin::TopLeft, "TOP-LEFT"},
    {Origin::BottomLeft, "BOTTOM-LEFT"},
    {Origin::TopRight, "TOP-RIGHT"},
    {Origin::BottomRight, "LOWER-RIGHT"},
};

}  // namespace

woxScriptVisitor::woxScriptVisitor() {
    setVisitorType("script");
}

void woxScriptVisitor::logResult(const char* callback, int result) const {
    if (log_ && log_->wants(LogFlag::General)) log_->logInfo("Info: %s of script returned %d", callback, result);
}

int woxScriptVisitor::initializeDoc(woxDocument* document) {
    if (!document) {
        if (log_ && log_->wants(LogFlag::General))
            log_->logInfo("Error! NULL document to script visitor initializeDoc");
        return -1;
    }
    woxVisitor::initializeDoc(document);
    // The script writes its files there, each under a temporary name until it is complete.
    if (ini_) woxUnfinished::addPartsOf(orEmpty(ini_->getOutputFilePath()));
    const int result = factory_ ? factory_->initializeDoc(document) : 0;
    if (result >= 0) initialized_ = true;
    logResult("initializeDoc", result);
    return result;
}

void woxScriptVisitor::initializePage(woxPage* page) {
    woxVisitor::initializePage(page);
    logResult("initializePage", factory_ ? factory_->initializePage(page) : 0);
}

void woxScriptVisitor::setCoordinateSystemAxisOrigin() {
    useOrigin(factory_ ? factory_->getPresentationOrigin() : 0);
}

void woxScriptVisitor::useOrigin(int answer) {
    const bool logs = log_ && log_->wants(LogFlag::General);
    if (answer < 1 || answer > static_cast<int>(std::size(kOrigins))) {
        if (logs) log_->logInfo("Warning! Invalid presentation origin (%d), using default origin TOP-LEFT\n", answer);
        answer = 1;
    }
    const OriginChoice& choice = kOrigins[answer - 1];
    if (logs) log_->logInfo("Info: Script instruct to use %s as page origin", choice.name);
    coordinateSystem_->setNativeAxisOrgin(choice.origin);
}

void woxScriptVisitor::finalizePage() {
    logResult("finalizePage", factory_ ? factory_->finalizePage() : 0);
}

void woxScriptVisitor::finalizeDoc() {
    if (!initialized_) return;
    initialized_ = false;
    logResult("finalizeDoc", factory_ ? factory_->finalizeDoc() : 0);
    woxVisitor::finalizeDoc();
}

woxVisitor::Presentability woxScriptVisitor::place(woxGraphicObject& object) {
    moveAbsolutePosition(&object);
    return isPresentable(&object);
}

template <typename Object, typename Callback>
int woxScriptVisitor::callAt(Object& object, _woxFloatPoint position, Callback callback, const char* name) {
    int result = 0;
    if (factory_) {
        const woxScopeExit restore([&object, kept = object.getAbsolutePos()] { object.setAbsolutePos(kept); });
        object.setAbsolutePos(position);
        result = (factory_->*callback)(&object);
    }
    logResult(name, result);
    return 1;
}

int woxScriptVisitor::writeTextObject(woxTextObject* text) {
    if (!text) return 0;
    if (const Presentability presentable = place(*text); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    if (!text->getAfpFont() && text->getMappedFont()) {
        text->setAfpFont(dynamic_cast<woxAFPFont*>(text->getMappedFont()->getMappedRes()));
    }
    if (text->getAfpFont()) assertTextForOutline(text, text->getAfpFont());
    return callAt(*text, coordinateSystem_->getNativePos(), &woxVisitorMethodsFactory::writeText, "writeText");
}

int woxScriptVisitor::writeLineObject(woxLineObject* line) {
    // A removed line carries a flag of its own.
    if (!line || line->isRemoved()) return 0;
    if (const Presentability presentable = place(*line); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    return callAt(*line, coordinateSystem_->getNativePos(), &woxVisitorMethodsFactory::writeLine, "writeLine");
}

int woxScriptVisitor::beginAreaObject(woxAreaObject* area) {
    if (!area) return 0;
    if (const Presentability presentable = place(*area); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    return callAt(*area, coordinateSystem_->getNativePos(), &woxVisitorMethodsFactory::writeVector, "writeVector");
}

int woxScriptVisitor::writeImageObject(woxImageObject* image) {
    if (!image || image->isRemoved()) return 0;
    return callAt(*image, image->getNativeAbsPos(), &woxVisitorMethodsFactory::writeImage, "writeImage");
}

int woxScriptVisitor::containerCallback(woxContainerObject* container) {
    if (!container) return 0;
    if (const Presentability presentable = isPresentable(container); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    return callAt(*container, container->getNativeAbsPos(), &woxVisitorMethodsFactory::writeContainer,
                  "writeContainer");
}

int woxScriptVisitor::writeIntContainerObject(woxContainerObject* container) {
    return containerCallback(container);
}

int woxScriptVisitor::writeExtContainerObject(woxContainerObject* container) {
    return containerCallback(container);
}

int woxScriptVisitor::writeAnnotationObject(woxAnnotationObject* annotation) {
    if (!annotation) return 0;
    if (const Presentability presentable = place(*annotation); presentable != Presentability::Presented) {
        return static_cast<int>(presentable);
    }
    const int result = factory_ ? factory_->writeAnnotation(annotation) : 0;
    logResult("writeAnnotation", result);
    return 1;
}

int woxScriptVisitor::writeBoxObject(woxBoxObject* box) {
    return box ? static_cast<int>(place(*box)) : 0;
}

int woxScriptVisitor::writeFilletObject(woxFilletObject* fillet) {
    return fillet ? static_cast<int>(place(*fillet)) : 0;
}

int woxScriptVisitor::writeFullArcObject(woxFullArcObject* arc) {
    return arc ? static_cast<int>(place(*arc)) : 0;
}

int woxScriptVisitor::writePartialArcObject(woxPartialArcObject* arc) {
    return arc ? static_cast<int>(place(*arc)) : 0;
}

int woxScriptVisitor::writeMarkerObject(woxMarkerObject* marker) {
    return marker ? static_cast<int>(place(*marker)) : 0;
}

void woxScriptVisitor::writeCurveObject(woxCurveObject* curve) {
    if (curve) place(*curve);
}

int woxScriptVisitor::writeBarcodeObject(woxBarcodeObject* barcode) {
    return barcode ? static_cast<int>(place(*barcode)) : 0;
}
