#include <algorithm>
#include <ctime>
#include <iterator>

#include "barcode/woxBarcodeProcessor.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResOverlay.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "core/Parser/AFPParser/Resources/woxResParser.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Program/Driver/woxFailures.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "core/Program/Reports/woxProtocol.h"
#include "core/Program/Reports/woxStatistic.h"
#include "core/Program/SDK/woxCheckoutStream.h"
#include "deplibs/wox/common/woxAllocation.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

using Format = _woxFileFormat;

struct InputFormat {
    Format format;
    const char* name;
};

constexpr InputFormat kInputFormats[] = {
    {Format::AFP, "AFP"}, {Format::ASCII, "TEXT"}, {Format::LPD, "LPD"}, {Format::TIFF, "TIFF"},
    {Format::PDF, "PDF"}, {Format::JPEG, "JPEG"},  {Format::GIF, "GIF"}, {Format::BMP, "BMP"},
    {Format::PCX, "PCX"}, {Format::MMD, "MMD"},    {Format::PNG, "PNG"},
};

/// Empty for a format that no input can have.
const char* nameOf(Format format) {
    const auto* found = std::ranges::find(kInputFormats, format, &InputFormat::format);
    return found == std::end(kInputFormats) ? "" : found->name;
}

void verifyDirectories(woxIni& ini) {
    ini.verifyPaths();
    woxImgProcessor::setTempPath(ini.getTempPath());
}

void switchOffAutoSplit(woxIni& ini) {
    if (!ini.isAutoSplit()) return;
    printConsole("Warning! AutoSplit is not allowed for Merge process, Ignoring ...\n");
    logLine(LogFlag::General, "Warning! AutoSplit is not allowed for Checkout process, Ignoring ...");
    ini.setAutoSplit(false);
}

void forceCodedOutput(woxIni& ini) {
    if (ini.isCodedOutput()) return;
    warnLineAndLog(LogFlag::General,
                   "Warning! Non coded output format is allowed only for PDF input. Ignoring non coded output option.");
    ini.setCodedOutput("on");
}

/// Pages are counted through the whole run, and so are documents unless they are merged.
void resetStatistics(FileCreationMode mode) {
    const int pages = woxStatistic::getTotalPageCount();
    const int documents = woxStatistic::getDocumentCounter();
    woxStatistic::resetAll();
    woxStatistic::setTotalPageCount(pages);
    if (mode != FileCreationMode::DOC_MERGE) woxStatistic::setDocumentCounter(documents);
}

}  // namespace

int woxSkarvel::initializeStdinProcess() {
    printUnlessQuiet("\nProcessing stdin\n");
    inputFilename_ = kStdinName;
    return initializeProcess();
}

int woxSkarvel::initializeFileProcess(const char* name) {
    if (!woxUtils::isFileExists(name, nullptr)) return kNothingToDo;
    printUnlessQuiet("\nProcessing %s file\n", name);
    inputFilename_ = name;
    return initializeProcess();
}

int woxSkarvel::initializeProcess() {
    return prepareInput({.type = woxStream::TYPE_FILE});
}

int woxSkarvel::initializeBufferProcess(const unsigned char* data, unsigned long length, const char* name) {
    if (!data || length == 0) return kNothingToDo;
    printUnlessQuiet("\nProcessing %s document\n", name);
    inputFilename_ = name;
    return prepareInput({.type = woxStream::TYPE_BUFFER, .buffer = {data, length}});
}

int woxSkarvel::initializeStreamProcess(woxStream* input, woxStream* resourceGroup, woxStream* documentIndex,
                                        woxStream* formDef, const char* name) {
    if (!input) return kNothingToDo;
    printUnlessQuiet("\nProcessing %s document\n", name);
    inputFilename_ = name;
    return prepareInput({.type = woxStream::TYPE_STREAM,
                         .stream = input,
                         .resourceGroup = resourceGroup,
                         .documentIndex = documentIndex,
                         .formDef = formDef});
}

int woxSkarvel::initializeCheckoutProcess(_zul_NameElement* list, const char* name) {
    if (!list) return kNothingToDo;
    printUnlessQuiet("\nProcessing %s document\n", name);
    inputFilename_ = name;

    checkoutStream_ = allocateOrThrow<woxCheckoutStream>("Unable to create check out stream", list);
    checkoutStream_->setProperty(woxStream::PROP_CONSOLE_LOG, theIni().isQuiet() ? "off" : "on");
    if (logWants(LogFlag::General)) checkoutStream_->setProperty(woxStream::PROP_FILE_LOG, "on");
    return prepareInput({.type = woxStream::TYPE_CHECKOUT, .stream = checkoutStream_.get()});
}

int woxSkarvel::prepareInput(const Source& source) {
    woxIni& ini = theIni();
    const bool fromFile = source.type == woxStream::TYPE_FILE;
    documentIndexExists_ = false;
    parameterList_ = ini.getCommandLineArguments();

    const Format format = settleInputFormat(source);
    if (!ini.isPathsVerified()) verifyDirectories(ini);
    if (fromFile) resourceFilename_ = ini.getResourceFile();
    if (ini.getOPFileCreationMode() == OPFileMode::DOC_COLD) prepareScriptedInput(source);

    if (!startTime_) {
        startTime_ = std::time(nullptr);
        woxGlobalDSPool::getSingleton()->setStartTime(*startTime_);
    }
    takeEndTime();
    if (ini.isProtocol() && !protocol_) beginProtocol();

    resetProcessStaticVariables();
    woxResParser::setInputFilename(fromFile ? getInputFilename() : nullptr);
    inputFormat_ = format;
    chooseParser(source);
    if (sfMethodsFactory_) parser_->setSFMethodsFactory(sfMethodsFactory_);
    prepareOutputForInput();

    if (fromFile) theResources().fillSFGlobalResourcesWithMappingInfo();
    if (!fromFile && format != Format::PDF) forceCodedOutput(ini);
    woxBarcodeProcessor::registerLogger(&theLog());
    processInitialized_ = true;
    return 0;
}

namespace {

/// The bytes of an input come from the buffer, else from the stream, else from the file of the name.
bool isEmptyInput(const woxByteSpan* buffer, const woxStream* stream, const char* name) {
    if (buffer) return buffer->empty();
    if (stream) return stream->getData().empty() && stream->getDataLen() == 0;
    if (equalsIgnoringCase(name, woxSkarvel::kStdinName)) {
        woxFileStream input(woxSkarvel::kStdinName);
        input.open();
        return input.getDataLen() == 0;
    }
    return woxUtils::isFile(name) && woxUtils::getFileSize(name) == 0;
}

}  // namespace

_woxFileFormat woxSkarvel::settleInputFormat(const Source& source) const {
    const bool fromBuffer = source.type == woxStream::TYPE_BUFFER;
    const woxIni& ini = theIni();
    const Format detected = fromBuffer      ? woxUtils::getFileFormat(ini, source.buffer)
                            : source.stream ? woxUtils::getFileFormat(ini, source.stream)
                                            : woxUtils::getFileFormat(ini, getInputFilename());
    const char* name = fromBuffer ? "BufferInput" : getInputFilename();
    // Nothing to recognise is not an unknown format.
    if (detected == Format::Unknown && isEmptyInput(fromBuffer ? &source.buffer : nullptr, source.stream, name)) {
        throwMessage(ErrorId::FileEmpty, name);
    }
    const Format format = verifyAndGetInputFormat(detected, name);

    if (format == Format::ASCII) throwMessage(ErrorId::FormatNotBuiltIn, "ASCII", "input format");
    if (format == Format::LPD && !ini.getSFTSectionName()) throwMessage(ErrorId::InvalidSpoolFileType);
    warnOfUncountedDocuments(format, name);
    return format;
}

// A PDF or an image is one document but where a script splits it, so a range of its documents would take all.
void woxSkarvel::warnOfUncountedDocuments(Format format, const char* name) {
    const woxIni& ini = theIni();
    const bool ranged = ini.getStartDocumentID() > 0 || ini.getEndDocumentID() > 0;
    if (!ranged || ini.getOPFileCreationMode() != OPFileMode::DOC_INDEX) return;
    if (format == Format::AFP || format == Format::LPD || format == Format::MMD) return;
    printUnlessQuiet(
        "Warning! A document range (-sd:, -ed:) applies to %s with -DOC_COLD only, whose script ends its "
        "documents: -DOC_INDEX converts it whole.\n",
        name);
}

_woxFileFormat woxSkarvel::verifyAndGetInputFormat(Format detected, const char* source) {
    const bool userChose = !theIni().isDefault(UserSetting::InputFormat);
    const Format configured = userChose ? getUserInputFormat() : Format::Unknown;

    if (detected == Format::Unknown) {
        if (configured == Format::Unknown) throwMessage(ErrorId::UnrecognizedInputFormat, source);
        printUnlessQuiet("Warning! Skarvel could not recognize format of input (%s). Using configured format %s\n",
                         source, woxUtils::getFileFormatAsString(configured));
        return configured;
    }
    if (userChose && detected != configured) {
        warnAndLog(LogFlag::General,
                   "\nWarning! User configured input file format (%s) does not match with actual input file format "
                   "(%s). Source: %s\n",
                   nameOf(configured), nameOf(detected), source);
    }
    return detected;
}

_woxFileFormat woxSkarvel::getUserInputFormat() {
    const Format configured = theIni().getInputFormat();
    return isNullOrEmpty(nameOf(configured)) ? Format::Unknown : configured;
}

void woxSkarvel::prepareScriptedInput(const Source& source) {
    woxIni& ini = theIni();
    startDocumentScript();

    // The script may have changed any setting.
    verifyDirectories(ini);
    if (!ini.validateSelf()) throwMessage(ErrorId::InvalidOutputFormat, ini.getOutputFormatAsText());
    if (const PathSetting changed = ini.getPathsUpdatedFlag(); changed != PathSetting::None) {
        ini.updatePathsWithIniBasePath(changed);
    }
    if (source.type == woxStream::TYPE_CHECKOUT) switchOffAutoSplit(ini);
}

void woxSkarvel::beginProtocol() {
    const woxIni& ini = theIni();
    protocol_ = std::make_unique<woxProtocol>();
    protocol_->setTimeStamp(getStartTime(), endTime_);
    protocol_->setVersion(ini.getSkarvelVersion());
    protocol_->setParmList(ini.getCommandLineArguments());
    protocol_->writeHeader();
    if (ini.getStartDocumentID() > 0) protocol_->setDocumentId(ini.getStartDocumentID() - 1);
}

void woxSkarvel::prepareOutputForInput() {
    const woxIni& ini = theIni();
    if (protocol_) {
        protocol_->setInputFileName(getInputFilename());
        protocol_->writeFileHeader();
        protocol_->setCurrentDocumentStatus(woxProtocol::DocumentStatus::Error);
    }
    if (woxGlobalDSPool::getSingleton()->isInstanceCreated(woxGlobalDSPool::DS_COORDINATE_SYSTEM)) {
        theCoordinateSystem().initialize();
        if (hasAny(ini.getOutputFormat(), OutputFormat::ASCII | OutputFormat::TIFF)) {
            theCoordinateSystem().setNativeAxisOrgin(woxCoordinateSystem::nativeAxisOrigin::TopLeft);
        }
    }
    if (ini.getDocumentCount() > 0) outputFilePath_ = ini.getOutputFilePath();
    if (fileCreationMode_ == OPFileMode::DOC_MERGE && visitor_) visitor_->initialize();
}

void woxSkarvel::resetProcessStaticVariables() {
    woxAFPParser::resetStaticState();
    woxParser::pmIOStream = nullptr;
    woxPDFDocumentParser::resetErrorState();
    woxDocument::resetCurrentPageNr();
    woxResOverlay::fptInclResPos = {};
    resetStatistics(fileCreationMode_);

    ++woxUtils::iSpoolCount;
    woxUtils::iLastImgNrThe = 0;
    woxUtils::uiUniqueFileCount = 0;
    woxUtils::uiResGlobalID = 0;
    woxUtils::closeEncodingConverters();
    woxImgProcessor::resetStaticVariables();
}
