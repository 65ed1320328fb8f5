#include <optional>

#include "core/Base/woxLogStream.h"
#include "core/Builder/Visitor/woxLogMeasure.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Document/woxPtocaMedia.h"
#include "core/DataStructures/Resources/woxIncludedRes.h"

namespace {

constexpr char kInvalidPage[] = "Warning! Invalid page to log";
constexpr char kInvalidResource[] = "Warning! Invalid Resource to log";
constexpr char kInvalidInclusion[] = "Warning! Invalid Include Resource info to log";
constexpr char kInvalidContainer[] = "Warning! Invalid Container object info to log";
constexpr char kInvalidArea[] = "Warning! Invalid GOCA object to log";

/// The structured fields that begin and end a kind of resource.
struct Brackets {
    const char* begin = "";
    const char* end = "";
};

std::optional<Brackets> bracketsOf(woxRes::ResType type) {
    switch (type) {
    case woxRes::ResType::Overlay: return Brackets{"BMO", "EMO"};
    case woxRes::ResType::PageSegment: return Brackets{"BPS", "EPS"};
    case woxRes::ResType::ObjectContainer: return Brackets{"BOC", "EOC"};
    default: return std::nullopt;
    }
}

const char* nameOf(const woxContainerObject& container) {
    return container.getName() ? container.getName() : "null";
}

const char* symbologyName(BarcodeType type) {
    switch (type) {
    case BarcodeType::Code39: return "Code39";
    case BarcodeType::Code128: return "Code128";
    case BarcodeType::DataMatrix: return "DataMatrix";
    default: return "unknown";
    }
}

void logSize(woxLogStream& log, tagSIZE size, woxMillimetres mm) {
    log.log(" Size=(W:%ld[%0.2fmm], H=%ld[%0.2fmm]),", size.cx, mm(size.cx), size.cy, mm(size.cy));
}

void logPositionAndType(woxLogStream& log, _woxFloatPoint position, woxMillimetres mm, const char* type) {
    log.log(" Pos=(X:%0.2f[%0.2fmm], Y=%0.2f[%0.2fmm]), Type=%s", position.x, mm(position.x), position.y,
            mm(position.y), type);
}

void logInclusion(woxLogStream& log, const char* field, const char* name, _woxFloatPoint position, woxMillimetres mm,
                  const char* type) {
    log.log("\n==>%s Name=%s Pos=(X:%.2f[%0.2fmm], Y=%.2f[%0.2ffmm]), Type=%s", field, name, position.x, mm(position.x),
            position.y, mm(position.y), type);
}

}  // namespace

void woxVisitor::logContainerBegin(woxPage* page) {
    if (!page) return log_->logInfo(kInvalidPage);
    const woxMillimetres mm(pageResolution_);
    log_->log("\n==>BPG Name=%s, Size=(W:%d[%0.2fmm], H:%d[%0.2fmm])", orNoName(page->getName()),
              static_cast<int>(pageWidth_), mm(pageWidth_), static_cast<int>(pageHeight_), mm(pageHeight_));
}

void woxVisitor::logContainerEnd(woxPage* page) {
    if (!page) return log_->logInfo(kInvalidPage);
    log_->log("\n==>EPG Name=%s", orNoName(page->getName()));
}

void woxVisitor::logContainerBegin(woxRes* resource, _woxFloatPoint position, float resolution, bool fromMediumMap) {
    if (!resource) return log_->logInfo(kInvalidResource);

    const woxMillimetres mm(resolution);
    log_->log("\n==>%s Name=%s,", bracketsOf(resource->getType()).value_or(Brackets()).begin,
              orNoName(resource->getName()));
    if (const auto* overlay = dynamic_cast<const woxPtocaMedia*>(resource)) {
        logSize(*log_, overlay->getPresentationSize(), mm);
    }
    logPositionAndType(*log_, position, mm, fromMediumMap ? "M" : resource->isSFResource() ? "SF" : "I");
}

void woxVisitor::logContainerEnd(woxRes* resource) {
    if (!resource) return log_->logInfo(kInvalidResource);
    log_->log("\n==>%s Name=%s", bracketsOf(resource->getType()).value_or(Brackets()).end,
              orNoName(resource->getName()));
}

void woxVisitor::logContainerBegin(woxIncludedRes* resource) {
    if (!resource) return log_->logInfo(kInvalidInclusion);
    if (const auto brackets = bracketsOf(resource->getResType())) {
        logInclusion(*log_, brackets->begin, orNoName(resource->getResName()), resource->getIncludePos(),
                     woxMillimetres(pageResolution_), "I");
    }
}

void woxVisitor::logContainerEnd(woxIncludedRes* resource) {
    if (!resource) return log_->logInfo(kInvalidInclusion);
    if (const auto brackets = bracketsOf(resource->getResType())) {
        const char* tail = resource->getResType() == woxRes::ResType::Overlay ? "" : " ";
        log_->log("\n==>%s Name=%s%s", brackets->end, orNoName(resource->getResName()), tail);
    }
}

void woxVisitor::logContainerBegin(woxContainerObject* container) {
    if (!container) return log_->logInfo(kInvalidContainer);
    logInclusion(*log_, "BOC", nameOf(*container), container->getIncludePos(), woxMillimetres(pageResolution_), "SF");
}

void woxVisitor::logContainerEnd(woxContainerObject* container) {
    if (!container) return log_->logInfo(kInvalidContainer);
    log_->log("\n==>EOC Name=%s ", nameOf(*container));
}

void woxVisitor::logContainerBegin(woxBarcodeObject* barcode, _woxFloatPoint position) {
    if (!barcode) return log_->logInfo("Warning! Invalid Barcode object to log");

    const woxMillimetres mm(coordinateSystem_->getResolution());
    log_->log("\n==>BBC Name=%s", orNoName(barcode->getName()));
    logSize(*log_, {barcode->getWidth(), barcode->getHeight()}, mm);
    logPositionAndType(*log_, position, mm, symbologyName(barcode->getBarcodeType()));
}

void woxVisitor::logContainerEnd(woxBarcodeObject* barcode) {
    if (!barcode) return log_->logInfo(kInvalidResource);
    log_->log("\n==>EBC Name=%s", orNoName(barcode->getName()));
}

void woxVisitor::logContainerBegin(woxAreaObject* area) {
    if (!area) return log_->logInfo(kInvalidArea);
    log_->log("\n==>BGR Pos=(X:%.2f, Y=%.2f)", area->getIncludePos().x, area->getIncludePos().y);
}

void woxVisitor::logContainerEnd(woxAreaObject* area) {
    if (!area) return log_->logInfo(kInvalidArea);
    log_->log("\n==>EGR");
}
