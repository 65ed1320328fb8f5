#include "core/Program/Driver/woxSkarvel.h"

#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>

#include "barcode/woxBarcodeProcessor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxImgLogStream.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/Index/woxIndexImplementor.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Fonts/woxGCGID2UnicodeDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Script/woxScriptExecutor.h"
#include "core/Program/Reports/woxProtocol.h"
#include "core/Program/Reports/woxStatistic.h"
#include "core/Program/SDK/woxCheckoutStream.h"
#include "core/Program/SDK/woxStatisticsHandler.h"
#include "core/Program/woxVersion.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

void setImageDocumentTexts(const woxIni& ini) {
    const std::string producer = formatText("Skarvel v%s, %s, %s %s", kBuildVersion, woxImgProcessor::getProducer(),
                                            woxUtils::getOperatingSystemName(), "64-bit");
    // A development test compares outputs byte for byte.
    const auto unlessTesting = [&](const char* text) { return ini.isDevTest() ? "DevTest" : text; };

    if (!ini.isDevTest()) woxImgProcessor::setCopyright(kProductNotice);
    woxImgProcessor::setProducer(unlessTesting(producer.c_str()));
    woxImgProcessor::setCreator(unlessTesting(ini.getCreator()));
    woxImgProcessor::setTitle(unlessTesting(ini.getTitle()));
    woxImgProcessor::setSubject(unlessTesting(ini.getSubject()));
    woxImgProcessor::setKeywords(unlessTesting(ini.getKeywords()));
}

}  // namespace

woxSkarvel::woxSkarvel() = default;

woxSkarvel::~woxSkarvel() {
    visitor_.reset();
    disposeOfParser();
    if (initialized_) releaseLibraries();
}

const char* woxSkarvel::getVersion() {
    return pcVersionString;
}

long woxSkarvel::initialize() {
    woxIni& ini = theIni();
    initialized_ = true;
    fileCreationMode_ = ini.getOPFileCreationMode();
    if (fileCreationMode_ == OPFileMode::DOC_COLD && ini.isCustomer(switches::kPevranto)) {
        ini.setMemoryOutputStream(true);
    }

    if (!woxGlobalDSPool::getSingleton()->getGlobalRes()) renewResources();
    initializeImageLibrary();
    wox::initializeLibrary();
    woxGCGID2UnicodeDef* glyphNames = woxGlobalDSPool::getSingleton()->getGCGID2UnicodeDef();
    if (!glyphNames->isLoaded()) glyphNames->load(ini);
    woxBarcodeProcessor::initializeLibrary();
    return 0;
}

void woxSkarvel::initializeImageLibrary() {
    const woxIni& ini = theIni();
    woxImgProcessor::initializeLibrary();
    if (logWants(LogFlag::Info | LogFlag::Warn | LogFlag::Debug)) {
        imageLog_ = std::make_unique<woxImgLogStream>();
        woxImgProcessor::setLogger(imageLog_.get());
    }

    woxImgProcessor::setDefaultInputImageResolution(ini.getDefaultInputImageResolution());
    if (ini.getInputResolutions()) {
        woxImgProcessor::setInputResolutionsRef(ini.getInputResolutionsArray());
        woxImgProcessor::setInputResolutionsCount(ini.getInputResolutionsArrayCount());
    }
    setImageDocumentTexts(ini);
    woxImgProcessor::setGetWidthFromData(ini.isGetWidthFromDataEnabled());
    woxImgProcessor::setGlobalParameter(WOXIMG_PARAM::IgnoreDecompressionError,
                                        ini.isIgnoreImageDecompErrorEnabled() ? 1 : 0);
    // Ignoring an image's decoding error keeps the rows before it; the rest is lost, and the run must say so.
    woxImgProcessor::setPartialImageHandler([](const char* warning) {
        theResources().countUndrawnObject();
        std::string_view told = orEmpty(warning);
        if (told.starts_with("Warning! ")) told.remove_prefix(9);
        warnLineAndLog(LogFlag::General, "Warning! Image drawn only in part: %.*s", static_cast<int>(told.size()),
                       told.data());
    });
    woxImgProcessor::setRepairedImageHandler(
        [](const char* warning) { warnLineAndLog(LogFlag::General, "%s", orEmpty(warning)); });
}

long woxSkarvel::finalize() {
    const woxScopeExit release([this] {
        removeMergedResourceCaches();
        releaseLibraries();
    });
    initialized_ = false;
    parameterList_.reset();
    outputFilePath_.reset();

    const std::string outputFileName = getOutputFileName();
    if (fileCreationMode_ == OPFileMode::DOC_MERGE && visitor_) finishMergedOutput();
    endScripts();
    if (!theIni().isZULServer()) {
        if (theIni().isStatisticOn()) writeStatistics(outputFileName.c_str());
        if (protocol_) endProtocol();
    }
    return 0;
}

void woxSkarvel::writeStatistics(const char* outputFileName) const {
    // A run that ended before it opened an input started and ended now, not at the epoch.
    const long end = endTime_ != 0 ? endTime_ : static_cast<long>(std::time(nullptr));
    woxStatistic report;
    report.setTimeStamp(startTime_.value_or(end), end);
    report.setVersion(theIni().getSkarvelVersion());
    report.setCopyRight(kProductNotice);
    report.setSupport(kProductSupport);
    report.setInputFileName(getInputFilename());
    report.setParmList(theIni().getCommandLineArguments());
    report.setOutputFilename(outputFileName);
    report.invokeCallback(cbStatistics != nullptr);
    report.write();
}

void woxSkarvel::endProtocol() {
    completeWaitingLines(false);
    protocol_->setTimeStamp(getStartTime(), endTime_);
    protocol_->writeFooter();
    protocol_.reset();
}

void woxSkarvel::releaseLibraries() {
    woxImgProcessor::finalizeLibrary();
    wox::finalizeLibrary();
    woxBarcodeProcessor::finalizeLibrary();
    woxStatistic::resetAll();
    woxVisitor::forgetUniqueFileNames();
    startTime_.reset();
    endTime_ = 0;
    fileCreationMode_ = OPFileMode::ALL;
}

void woxSkarvel::clear() {
    processInitialized_ = false;
    subDirectoryCount_ = -1;
    inputFormat_ = _woxFileFormat::Unknown;
    inputFilename_.reset();
    indexFilename_.reset();
    resourceFilename_.reset();

    if (fileCreationMode_ != OPFileMode::DOC_MERGE) setVisitor(nullptr);
    disposeOfParser();
    checkoutStream_.reset();
    endScripts(visitor_ != nullptr);
    indexWriter_.reset();

    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    pool->deleteInstance(woxGlobalDSPool::DS_DOCUMENT_INDEX_PARSER);
    if (pool->isInstanceCreated(woxGlobalDSPool::DS_GLOBAL_RES)) theResources().deleteSpoolGlobalResList();
}

void woxSkarvel::takeEndTime() {
    endTime_ = std::time(nullptr);
    woxGlobalDSPool::getSingleton()->setEndTime(endTime_);
}

void woxSkarvel::setVisitor(std::unique_ptr<woxVisitor> visitor) {
    visitor_ = std::move(visitor);
    output_ = {};
}

void woxSkarvel::setProtocol(std::unique_ptr<woxProtocol> protocol) {
    protocol_ = std::move(protocol);
}

void woxSkarvel::setIndexImplementor(std::unique_ptr<woxIndexImplementor> writer) {
    indexWriter_ = std::move(writer);
}

woxMallocHandle<unsigned char> woxSkarvel::resetDocumentBufferAndLength() {
    documentBufferLength_ = 0;
    return std::move(documentBuffer_);
}

bool woxSkarvel::isSDKMemoryRun() {
    const woxIni& ini = theIni();
    return ini.isCheckIn() || (ini.isSkarvel_s() && ini.isMemoryOutputStream());
}

void woxSkarvel::trace(const char* label, const char* operation) {
    if (isTracing()) std::fprintf(stderr, "[Skarvel]: %s: %s\n", label, operation);
}
