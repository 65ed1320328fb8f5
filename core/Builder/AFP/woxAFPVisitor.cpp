#include "core/Builder/AFP/woxAFPVisitor.h"

#include "core/Builder/AFP/woxAFPColors.h"
#include "core/Builder/AFP/woxAFPFontResources.h"
#include "core/Builder/AFP/woxAFPGraphicsWriter.h"
#include "core/Builder/AFP/woxAFPImageWriter.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/Builder/AFP/woxAFPPageSetup.h"
#include "core/Builder/AFP/woxAFPReferenceWriter.h"
#include "core/Builder/AFP/woxAFPResourceGroup.h"
#include "core/Builder/AFP/woxAFPSpool.h"
#include "core/Builder/AFP/woxAFPTextWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Content/woxAFPObject.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Resources/woxMappedRes.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/General/Logger.h"
#include "deplibs/wox/libafp/Page/Page.h"

// The loggers of the AFP library, which the AFP output makes on first use and which live as long as the pool.
WOX_POOL_KEPT_SERVICE(wox::FileLogger, AFPLibFileLogger, kFileLoggerSlot);
WOX_POOL_KEPT_SERVICE(wox::ConsoleLogger, AFPLibConsoleLogger, kConsoleLoggerSlot);

namespace {

constexpr uint8_t kTenInches = 0;

woxAFPVisitor::ComplianceLevel complianceLevelOf(const char* text) {
    if (equalsIgnoringCase(text, "modcais1")) return woxAFPVisitor::ComplianceLevel::ModcaIS1;
    if (equalsIgnoringCase(text, "modcais2")) return woxAFPVisitor::ComplianceLevel::ModcaIS2;
    return woxAFPVisitor::ComplianceLevel::ModcaP;
}

}  // namespace

woxAFPVisitor::woxAFPVisitor(woxIni& settings, woxOutputCounts& counts) : woxVisitor(settings, counts) {
    setVisitorType("afp");
    pageWidth_ = pageHeight_ = 0;
    context_ = std::unique_ptr<woxAFPPageContext>(new woxAFPPageContext{
        .visitor = *this,
        .ini = *ini_,
        .log = *log_,
        .coordinateSystem = coordinateSystem_,
        .page = {.width = pageWidth_, .height = pageHeight_, .resolution = pageResolution_, .number = currentPageNo_},
        .afpPage = afpPage_,
        .inArea = inArea_,
        .complianceLevel = complianceLevelOf(ini_->getAFPComplianceLevel()),
        .resourceGroupMode = ini_->getResourceGroup()});
    colors_ = std::make_unique<woxAFPColors>(*context_);
    graphics_ = std::make_unique<woxAFPGraphicsWriter>(*context_, *colors_);
    spool_ = std::make_unique<woxAFPSpool>(*context_);
    resources_ = std::make_unique<woxAFPResourceGroup>(*context_, *spool_);
    pages_ =
        std::make_unique<woxAFPPageSetup>(*context_, *spool_, *resources_, pageWidth_, pageHeight_, pageResolution_);
    images_ = std::make_unique<woxAFPImageWriter>(*context_, *colors_, *resources_);
    fonts_ = std::make_unique<woxAFPFontResources>(*context_, *resources_);
    text_ = std::make_unique<woxAFPTextWriter>(*context_, *colors_, *fonts_);
    references_ = std::make_unique<woxAFPReferenceWriter>(*context_, *resources_, *images_, *fonts_);
}

woxAFPVisitor::~woxAFPVisitor() = default;

_woxAFPColor woxAFPVisitor::evaluateAFPColor(const woxGraphicObject& object) {
    return colors_->evaluate(object);
}

int woxAFPVisitor::writeLineObject(woxLineObject* line) {
    return graphics_->writeLineObject(line);
}

void woxAFPVisitor::writeCurveObject(woxCurveObject* curve) {
    graphics_->writeCurveObject(curve);
}

void woxAFPVisitor::addCurvePoint(float x, float y, bool connect) {
    graphics_->addCurvePoint(x, y, connect);
}

int woxAFPVisitor::beginAreaObject(woxAreaObject* area) {
    return graphics_->beginAreaObject(area);
}

void woxAFPVisitor::endAreaObject(woxAreaObject* area) {
    graphics_->endAreaObject(area);
}

void woxAFPVisitor::beginControlObject(woxBeginControlObject* marker) {
    graphics_->beginControlObject(marker);
}

void woxAFPVisitor::endControlObject(woxEndControlObject* marker) {
    graphics_->endControlObject(marker);
}

int woxAFPVisitor::writeTextObject(woxTextObject* text) {
    return text_->writeTextObject(text);
}

void woxAFPVisitor::logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented) {
    text_->logFontDetails(text, mappedFont, font, presented, currentFontHeight_);
}

int woxAFPVisitor::writeObjectReference(woxIncludedRes* resource, bool fromMediumMap) {
    return references_->writeObjectReference(resource, fromMediumMap);
}

void woxAFPVisitor::placeObjectReference(const woxReferenceObjectList* place) {
    references_->placeObjectReference(place);
}

int woxAFPVisitor::writeIndirectObjectReference(woxIncludedRes* resource) {
    return references_->writeIndirectObjectReference(resource);
}

int woxAFPVisitor::writeIndirectObjectReference(woxMappedRes* resource) {
    // An overlay goes into the resource group as the input has it, mapping its fonts itself: a TrueType font among
    // them goes there with its object container where the output can carry it, else the printer sets the overlay's
    // text in a font of its own.
    const bool isFont = resource && resource->getMappedResType() == woxRes::ResType::Font;
    if (auto* font = isFont ? dynamic_cast<woxAFPFont*>(resource->getMappedRes()) : nullptr;
        font && font->isDataObject() && !fonts_->carriedDataObjectFont(*font, resource))
        text_->reportReplacedFont(*font);
    return references_->writeIndirectObjectReference(resource);
}

int woxAFPVisitor::writeImageObject(woxImageObject* image) {
    return images_->writeImageObject(image);
}

void woxAFPVisitor::displayIOCAImage(woxImageObject* image) {
    images_->displayIOCAImage(image);
}

void woxAFPVisitor::displayRasterImage(woxImageObject* image) {
    images_->displayRasterImage(image);
}

void woxAFPVisitor::displayDIBImage(woxImageObject* image) {
    images_->displayDIBImage(image);
}

int woxAFPVisitor::writeIntContainerObject(woxContainerObject* container) {
    return images_->writeIntContainerObject(container);
}

int woxAFPVisitor::writeExtContainerObject(woxContainerObject* container) {
    return images_->writeExtContainerObject(container);
}

bool woxAFPVisitor::isProcessable(const _woxImgInfo* info) {
    return woxAFPImageWriter::isProcessable(info);
}

int woxAFPVisitor::initializeDoc(woxDocument* document) {
    if (!document) return -1;
    woxVisitor::initializeDoc(document);
    graphics_->forgetGraphics();
    resources_->setName(document->getSimpleResourceGroupName());
    setUpLibraryLoggers();
    if (!spool_->isOpen()) spool_->open(*document);
    initialized_ = true;
    return 0;
}

void woxAFPVisitor::setUpLibraryLoggers() {
    using wox::LogLevel;
    LogLevel levels = LogLevel::None;
    if (log_->wants(LogFlag::Info)) levels |= LogLevel::Info;
    if (log_->wants(LogFlag::Warn)) levels |= LogLevel::Warning;
    if (log_->wants(LogFlag::Debug)) levels |= LogLevel::Debug;
    if (levels == LogLevel::None) return;
    levels |= LogLevel::Error;

    // The pool keeps the loggers for the whole process, but the library forgets them whenever it is finalized, as
    // it is at the end of every run: so they are attached for each document.
    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    if (!pool.getAFPLibFileLogger()) pool.setAFPLibFileLogger(std::make_unique<wox::FileLogger>());
    wox::FileLogger* file = pool.getAFPLibFileLogger();
    file->setLogLevel(levels);
    woxLogStream* log = log_;
    file->setFileSource([log] { return log->getOutStreamHandle(); });
    wox::DataPool::getSingleton()->attachLogger(file);

    if (ini_->isQuiet()) return;
    if (!pool.getAFPLibConsoleLogger()) pool.setAFPLibConsoleLogger(std::make_unique<wox::ConsoleLogger>());
    wox::ConsoleLogger* console = pool.getAFPLibConsoleLogger();
    console->setLogLevel(levels & ~LogLevel::Info);
    wox::DataPool::getSingleton()->attachLogger(console);
}

void woxAFPVisitor::initializePage(woxPage* page) {
    woxVisitor::initializePage(page);
    if (!page) return;
    ++currentPageNo_;
    graphics_->beginPage();
    references_->beginPage();
    context_->pageKind = page->getType();
    const woxAFPPageSetup::MediumMapChoice choice = pages_->measure(*page);

    afpPage_ = wox::make<wox::afp::Page>(page->getName(), kTenInches, saturatingCast<uint16_t>(10 * pageResolution_),
                                         saturatingCast<uint16_t>(pageWidth_), saturatingCast<uint16_t>(pageHeight_));
    coordinateSystem_->setResolution(static_cast<uint16_t>(pageResolution_));
    setCoordinateSystemAxisOrigin();

    const FileCreationMode mode = ini_->getOPFileCreationMode();
    if (context_->complianceLevel == ComplianceLevel::ModcaP &&
        (mode == FileCreationMode::DOC || mode == FileCreationMode::ALL)) {
        spool_->switchPageGroup(page->getPageGroupName());
    }
    pages_->invokeMediumMap(choice);
    pages_->addPageTags(*page);
    pages_->addPageComments(*page);
    if (context_->wantsGeneral()) logContainerBegin(page);
}

void woxAFPVisitor::setCoordinateSystemAxisOrigin() {
    coordinateSystem_->setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
}

void woxAFPVisitor::writeNOP(woxNOP* nop, bool /*fromModel*/) {
    // The stated length may exceed the bytes held, and a record without bytes has nothing to write.
    const woxByteSpan bytes = nop ? nop->ebcdicBytes() : woxByteSpan();
    if (bytes.empty()) return;
    const auto record = wox::make<wox::afp::NoOperation>(bytes);
    record->setEBCDICTranslationEncoding(false);
    if (afpPage_) {
        afpPage_->addNoOperation(record);
    } else {
        spool_->addNoOperation(record);
    }
}

void woxAFPVisitor::finalizePage() {
    if (log_->wants(LogFlag::Font)) log_->log("\n\n");
    references_->placeTheRest();
    graphics_->endPage();
    if (afpPage_) {
        if (ini_->getOPFileCreationMode() == FileCreationMode::DOC_COLD) {
            spool_->parkPage(afpPage_, parkedPageName());
        } else {
            spool_->streamPage(afpPage_);
        }
    }
    context_->pageKind = woxPage::Type::None;
    if (context_->wantsGeneral() && currentPage_) logContainerEnd(currentPage_);
}

std::string woxAFPVisitor::parkedPageName() const {
    char name[2048];
    std::snprintf(name, sizeof name, "%s%s_%s_%d_%d.afp", orEmpty(ini_->getTempPath()), orEmpty(documentName_.get()),
                  woxUtils::getProcessId(), static_cast<int>(outputFileNumber_), currentPageNo_);
    return name;
}

void woxAFPVisitor::finalizeDoc() {
    graphics_->forgetGraphics();
    woxVisitor::finalizeDoc();
}

void woxAFPVisitor::releaseSpool() {
    afpPage_.reset();
    spool_->release();
}

void woxAFPVisitor::finishSpool() {
    // The print file and its own resource file get their names together, so that neither is found beside the other
    // of another run of that name.
    woxPendingSet pair;
    spool_->finalize();
    resources_->closeOwn();
    commitPair(pair);
    spool_->handOverMemoryOutput();
}

void woxAFPVisitor::commitPair(woxPendingSet& pair) {
    if (!pair.commit(spool_->printFile())) {
        throwMessage(ErrorId::StreamWriteFailed, getOutputFileName(), std::strerror(errno));
    }
}

void woxAFPVisitor::removeUnfinishedFiles() {
    resources_->removeFile();
    spool_->removeFile();
}

void woxAFPVisitor::cleanupAbortedOutput() {
    const auto release = [this] {
        releaseSpool();
        resources_->release();
    };
    // A file that a failed write has cut is not ended: its end would fail again, and say so a second time.
    if (spool_->hasFailed()) {
        release();
        return removeUnfinishedFiles();
    }
    // An aborted print file goes with its own resources: ended after the pages that were read, it would look whole
    // with pages missing. A resource group that the run's files share stays for those that were finished. Standard
    // output has taken those pages already, and is ended properly.
    if (!ini_->isStdout()) {
        const woxScopeExit released(release);
        resources_->closeShared();
        return;
    }
    try {
        woxPendingSet pair;
        spool_->finalize();
        resources_->close();
        commitPair(pair);
    } catch (...) {
        release();
        removeUnfinishedFiles();
        throw;
    }
    release();
    // Nothing is left here to use the resources.
    resources_->removeFile();
}

void woxAFPVisitor::cleanup() {
    const woxScopeExit closed([this] { initialized_ = false; });
    if (isExceptionProcess()) return cleanupAbortedOutput();
    if (!spool_->isOpen()) return;
    try {
        fonts_->addGlobalFonts();
    } catch (woxException* caught) {
        std::unique_ptr<woxException> ignored(caught);
    } catch (...) {
    }
    // A failure here, a full disk above all, must not pass for a finished file: clean up, then pass it on.
    const auto abandon = [this] {
        resources_->closeOwn();
        releaseSpool();
        resources_->release();
        removeUnfinishedFiles();
    };
    try {
        finishSpool();
    } catch (wox::Error* caught) {
        std::unique_ptr<wox::Error> error(caught);
        abandon();
        throwMessage(ErrorId::AfpLibrary, orEmpty(error->getErrorMsg()));
    } catch (...) {
        abandon();
        throw;
    }
    releaseSpool();
    resources_->release();
}

std::optional<woxAFPVisitor::DashStart> woxAFPVisitor::getStartDashLength(std::span<const float> dashes, int start) {
    if (dashes.empty()) return std::nullopt;
    // A pattern that never advances would loop for ever: such a line is drawn solid.
    const float period = std::accumulate(dashes.begin(), dashes.end(), 0.0f);
    if (period <= 0) return std::nullopt;
    // Whole periods of a pattern that only advances change nothing. Walked element by element, a far start would take
    // long, and beyond the precision of the sum for ever.
    float position = static_cast<float>(std::max(start, 0));
    const bool advancing = std::ranges::all_of(dashes, [](float length) { return length >= 0; });
    if (advancing && position >= period) {
        position = std::max(0.0f, position - std::floor(position / period - 1) * period);
    }
    float sum = 0;
    for (size_t i = 0;; i = (i + 1) % dashes.size()) {
        sum += dashes[i];
        if (sum > position) return DashStart{sum - position, i % 2 == 0, static_cast<int>(i)};
    }
}

void woxAFPVisitor::writeAFPObject(woxAFPObject* object) {
    if (!object) return;
    if (object->isSuppressed()) {
        if (context_->isLevelAll()) {
            log_->log("\n @(%.2f,%.2f) AFP Object is Skipped!", object->getAbsoluteXPos(), object->getAbsoluteYPos());
        }
        return;
    }
    if (!afpPage_) return;
    // The object is the input's, which other pages may pass through as well.
    const woxAFPObject::FieldList* fields = &object->getSFIList();
    woxAFPObject::FieldList greyed;
    if (!ini_->isColor()) {
        greyed = *fields;
        colors_->greyPassedObject(greyed);
        fields = &greyed;
    }
    for (const woxBytes& stored : *fields) {
        if (stored.size() < 2) continue;
        auto field = wox::make<wox::afp::StructuredField>();
        field->setData(stored);
        afpPage_->addStructuredField(field, wox::Position::Back);
    }
    carryFontsOf(*object);
}

// The object maps its fonts by the names of the input, which the resource group then holds as they came.
void woxAFPVisitor::carryFontsOf(const woxAFPObject& object) {
    for (woxMappedRes* entry : elementsOf(object.getMappedFonts())) {
        const bool isFont = entry && entry->getMappedResType() == woxRes::ResType::Font;
        auto* font = isFont ? dynamic_cast<woxAFPFont*>(entry->getMappedRes()) : nullptr;
        if (!font) continue;
        if (font->isDataObject()) {
            if (!fonts_->carriedDataObjectFont(*font, entry)) text_->reportReplacedFont(*font);
            continue;
        }
        fonts_->useCodePageOfMapping(*font, entry);
        fonts_->getAFPResFont(font);
    }
}
