#include "core/Builder/AFP/woxAFPVisitor.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxNOP.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Index/woxAttributeElement.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Index/woxPagePageGroupIndex.h"
#include "core/DataStructures/Metadata/Comment.h"
#include "core/DataStructures/Streams/woxBufferStream.h"
#include "core/DataStructures/Streams/woxFileStream.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Document/Document.h"
#include "deplibs/wox/libafp/Document/PageGroup.h"
#include "deplibs/wox/libafp/Document/Spool.h"
#include "deplibs/wox/libafp/General/DataPool.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/General/Logger.h"
#include "deplibs/wox/libafp/Neutral/FileObject.h"
#include "deplibs/wox/libafp/Page/Page.h"
#include "deplibs/wox/libafp/Resources/ResourceGroup.h"

// The loggers of the AFP library, which the AFP output makes on first use and which live as long as the pool.
WOX_POOL_KEPT_SERVICE(wox::FileLogger, AFPLibFileLogger, kFileLoggerSlot);
WOX_POOL_KEPT_SERVICE(wox::ConsoleLogger, AFPLibConsoleLogger, kConsoleLoggerSlot);

namespace {

constexpr uint16_t kDefaultCodePageId = 500;
constexpr size_t kBufferStreamSize = 1024;

woxAFPVisitor::ComplianceLevel complianceLevelOf(const char* text) {
    if (equalsIgnoringCase(text, "modcais1")) return woxAFPVisitor::ComplianceLevel::ModcaIS1;
    if (equalsIgnoringCase(text, "modcais2")) return woxAFPVisitor::ComplianceLevel::ModcaIS2;
    return woxAFPVisitor::ComplianceLevel::ModcaP;
}

/// A comment whose text the library writes in EBCDIC.
wox::Ref<wox::afp::NoOperation> comment(std::string_view text) {
    return wox::make<wox::afp::NoOperation>(asBytes(text));
}

std::string ebcdic(const char* text) {
    const woxBytes bytes = woxUtils::asciiToEBCDIC(orEmpty(text));
    return std::string(asText(bytes));
}

}  // namespace

woxAFPVisitor::woxAFPVisitor(woxIni& settings, woxOutputCounts& counts) : woxVisitor(settings, counts) {
    setVisitorType("afp");
    pageWidth_ = pageHeight_ = 0;
    memoryOutput_ = ini_->isMemoryOutputStream();
    resourceGroupMode_ = ini_->getResourceGroup();
    complianceLevel_ = complianceLevelOf(ini_->getAFPComplianceLevel());
    if (log_->wants(LogFlag::Font) && log_->wants(LogFlag::OutputWarnings)) fontLog_ = std::make_unique<std::string>();
}

woxAFPVisitor::~woxAFPVisitor() = default;

bool woxAFPVisitor::wantsGeneral() const {
    return log_->wants(LogFlag::General);
}

bool woxAFPVisitor::isLevelAll() const {
    return log_->isLevelAll();
}

float woxAFPVisitor::scaleOf(const woxGraphicObject& object) const {
    return object.scaleTo(static_cast<float>(pageResolution_));
}

void woxAFPVisitor::dropPageAndThrow(const char* message) {
    afpPage_.reset();
    throwMessage(ErrorId::AfpLibrary, orEmpty(message));
}

int woxAFPVisitor::initializeDoc(woxDocument* document) {
    if (!document) return -1;
    woxVisitor::initializeDoc(document);
    goca_ = nullptr;
    gocaCount_ = 0;
    resourceGroupName_ = document->getSimpleResourceGroupName();
    setUpLibraryLoggers();
    if (!spool_) openSpool(*document);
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

uint16_t woxAFPVisitor::documentCodePageId() const {
    const woxMappingDef* mapping = woxGlobalDSPool::getSingleton()->getMappingDef();
    const FOCA_CODEPAGEMAP* entry = mapping ? mapping->getCodePage(ini_->getDefaultAFPCodePage(), false) : nullptr;
    if (!entry) return kDefaultCodePageId;
    return static_cast<uint16_t>(std::strtoul(entry->cpgid.c_str(), nullptr, 10));
}

void woxAFPVisitor::openSpool(woxDocument& document) {
    spool_ = wox::make<wox::afp::Spool>();
    spool_->set5A(ini_->isAFPOutput5AEnabled());

    wox::OutputProfile& profile = wox::outputProfile();
    profile.setActiveComplianceLevel(static_cast<wox::OutputProfile::eComplianceLevel>(complianceLevel_));
    if (complianceLevel_ != ComplianceLevel::ModcaP) {
        if (ini_->isIS2ForcePTValueControlEnabled()) profile.setForcePTIValueControlEnabled(true);
        if (ini_->isIS2AllowFullRangeOfColorsForPTOCA()) profile.setAllowFullRangeOfColorsForPTOCA(true);
        if (ini_->isIS2AllowFullRangeOfColorsForGOCA()) profile.setAllowFullRangeOfColorsForGOCA(true);
    }

    std::unique_ptr<woxStream> stream;
    if (memoryOutput_) {
        auto buffer = std::make_unique<woxBufferStream>(kBufferStreamSize);
        memoryStream_ = buffer.get();
        stream = std::move(buffer);
    } else {
        printFile_ = ini_->isStdout() ? "" : orEmpty(getOutputFileName());
        auto file = std::make_unique<woxFileStream>();
        file->setName(ini_->isStdout() ? "stdout" : printFile_.c_str());
        stream = std::move(file);
    }
    auto data = std::make_unique<wox::DataStream>(std::move(stream));
    dataStream_ = data.get();
    spool_->attachOutputStream(std::move(data));

    wox::TranslationTable& table = wox::translationTable();
    table.fillASCIITable(woxUtils::getASCIICodePage(), 255);
    table.fillEBCDICTable(woxUtils::getEBCDICCodePage(), 255);
    spool_->initialize();

    const auto afp = wox::make<wox::afp::Document>(document.getDocName());
    afpDocument_ = afp;
    if (!ini_->isAFPOutputWriteBDTEDT()) {
        afpDocument_->skipBDT();
        afpDocument_->skipEDT();
    }
    afpDocument_->setCPGID(documentCodePageId());
    spool_->addDocument(afpDocument_);

    if (!ini_->hasDevTestLevel(DevTestLevel::NoAFPComments)) addInfoComments(afpDocument_, &document);
    addDocumentComments(afpDocument_, &document);

    const FileCreationMode mode = ini_->getOPFileCreationMode();
    if (complianceLevel_ == ComplianceLevel::ModcaP &&
        (mode == FileCreationMode::DOC_INDEX || mode == FileCreationMode::DOC_COLD)) {
        pageGroup_ = wox::make<wox::afp::PageGroup>(std::to_string(document.getId()).c_str());
        if (!ini_->isAFPOutputWriteBNGENG()) {
            pageGroup_->skipBNG();
            pageGroup_->skipENG();
        }
        afpDocument_->addPageGroup(pageGroup_);
        addDocIndexToPageGroup(&document);
    }
}

void woxAFPVisitor::addInfoComments(wox::afp::Document* afp, woxDocument* document) {
    if (!afp) return;
    const auto line = [](const char* label, std::string_view value) {
        char text[1536];
        std::snprintf(text, sizeof text, "%-14s: %.*s", label, static_cast<int>(value.size()), value.data());
        return std::string(text);
    };
    const std::string version = orEmpty(ini_->getSkarvelVersion());
    const std::string producer =
        version == "2.2" ? std::string("2.2, ") + wox::getVersion() : version + ", " + wox::getVersion();
    char now[64];
    const std::time_t clock = std::time(nullptr);
    std::tm local{};
    localtime_r(&clock, &local);
    std::strftime(now, sizeof now, "%d/%m/%Y %H:%M:%S", &local);
    const uint32_t id = document ? document->getId() : 0;

    const std::string lines[] = {
        line("Producer", producer),
        line("Notice", "Written by Skarvel. The content belongs to its owner."),
        line("Creation Date", now),
        line("Spool Name", orEmpty(document ? document->getInputFilename() : nullptr)),
        line("Doc Id", std::to_string(id == 0 ? 1 : id)),
        line("Creator", orEmpty(ini_->getCreator())),
        line("Title", orEmpty(ini_->getTitle())),
        line("Subject", orEmpty(ini_->getSubject())),
        line("Keywords", orEmpty(ini_->getKeywords())),
    };
    for (const std::string& text : lines) afp->addNoOperation(comment(text));
}

void woxAFPVisitor::addDocumentComments(wox::afp::Document* afp, woxDocument* document) {
    if (!afp || !document) return;
    for (woxComment* entry = document->getFirstComment(); entry; entry = document->getNextComment()) {
        if (const char* value = entry->getValue()) afp->addNoOperation(comment(value));
    }
}

void woxAFPVisitor::addDocIndexToPageGroup(woxDocument* document) {
    if (!document || !pageGroup_) return;
    woxGlobalAFPIndex* index = woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
    if (!index) return;
    for (woxPagePageGroupIndex* entry = index->getFirstDocIndex(); entry; entry = index->getNextDocIndex()) {
        for (woxAttributeElement* attribute = entry->getFirstAttributeElement(); attribute;
             attribute = entry->getNextAttributeElement()) {
            pageGroup_->addTagLogicalElement(wox::make<wox::afp::TagLogicalElement>(
                ebcdic(attribute->getAttributeName()).c_str(), ebcdic(attribute->getAttributeValue()).c_str(),
                static_cast<int>(attribute->getLevelNumber()), static_cast<int>(attribute->getSequenceNumber())));
        }
    }
}

void woxAFPVisitor::writeNOP(woxNOP* nop, bool /*fromModel*/) {
    // The stated length may exceed the bytes held, and a record without bytes has nothing to write.
    const woxByteSpan bytes = nop ? nop->ebcdicBytes() : woxByteSpan();
    if (bytes.empty()) return;
    const auto record = wox::make<wox::afp::NoOperation>(bytes);
    record->setEBCDICTranslationEncoding(false);
    if (afpPage_) {
        afpPage_->addNoOperation(record);
    } else if (pageGroup_) {
        pageGroup_->addNoOperation(record);
    } else if (afpDocument_) {
        afpDocument_->addNoOperation(record);
    } else if (spool_) {
        spool_->addNoOperation(record);
    }
}

void woxAFPVisitor::finalizePage() {
    if (log_->wants(LogFlag::Font)) log_->log("\n\n");
    goca_ = nullptr;
    gocaCount_ = 0;
    if (gocaOrderCount_ > 0 && isLevelAll()) {
        log_->log("\n==>GOCA Order Count in Page=%d", gocaOrderCount_);
        gocaOrderCount_ = 0;
    }
    if (afpPage_) {
        if (ini_->getOPFileCreationMode() == FileCreationMode::DOC_COLD) {
            savePageAsFileObject();
        } else {
            addToOpenContainer(afpPage_);
            spool_->flush(dataStream_, spool_->getWriteControlFlags(), nullptr);
            afpPage_.reset();
        }
    }
    pageKind_ = woxPage::Type::None;
    if (wantsGeneral() && currentPage_) logContainerEnd(currentPage_);
}

void woxAFPVisitor::addToOpenContainer(wox::afp::Page* page) {
    if (pageGroup_) {
        pageGroup_->addPage(page);
    } else if (afpDocument_) {
        afpDocument_->addPage(page);
    }
}

std::string woxAFPVisitor::parkedPageName() const {
    char name[2048];
    std::snprintf(name, sizeof name, "%s%s_%s_%d_%d.afp", orEmpty(ini_->getTempPath()), orEmpty(documentName_.get()),
                  woxUtils::getProcessId(), static_cast<int>(outputFileNumber_), currentPageNo_);
    return name;
}

void woxAFPVisitor::savePageAsFileObject() {
    if (!afpPage_) return;
    const std::string name = parkedPageName();
    const woxUnfinished::Hold held;
    {
        auto file = std::make_unique<woxFileStream>();
        file->setName(name.c_str());
        wox::DataStream stream(std::move(file));
        stream.open();
        afpPage_->write(&stream, spool_->getWriteControlFlags(), nullptr);
        stream.close();
    }
    // The file object removes it once it is copied into the output; a stopped run removes it too.
    if (!ini_->isDevTest()) woxUnfinished::add(name);
    const auto parked = wox::make<wox::FileObject>(name.c_str(), !ini_->isDevTest());
    if (pageGroup_) {
        pageGroup_->addFileObject(parked);
    } else if (afpDocument_) {
        afpDocument_->addFileObject(parked);
    }
    afpPage_.reset();
}

void woxAFPVisitor::finalizeDoc() {
    goca_ = nullptr;
    gocaCount_ = 0;
    woxVisitor::finalizeDoc();
}

void woxAFPVisitor::releaseSpool() {
    afpPage_.reset();
    pageGroup_.reset();
    afpDocument_ = nullptr;
    dataStream_ = nullptr;
    memoryStream_ = nullptr;
    spool_.reset();
}

void woxAFPVisitor::finishSpool() {
    spool_->finalize();
    if (resourceGroup_ && equalsIgnoringCase(resourceGroupMode_, "n")) resourceGroup_->close();
    if (memoryOutput_ && memoryStream_) {
        const woxByteSpan bytes = memoryStream_->getData();
        setOutputBufferLength(static_cast<long>(bytes.size()));
        setOutputBuffer(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
}

void woxAFPVisitor::removeUnfinishedFiles() {
    woxUtils::removeOwnFile(std::exchange(resourceFile_, {}));
    woxUtils::removeOwnFile(std::exchange(printFile_, {}));
}

void woxAFPVisitor::cleanupAbortedOutput() {
    // An aborted print file is finished and kept with its resources, unless a failed write has cut it.
    const auto release = [this] {
        releaseSpool();
        resourceGroup_ = nullptr;
    };
    const bool cut = spool_ && spool_->hasFailed();
    try {
        if (spool_) spool_->finalize();
        if (resourceGroup_) resourceGroup_->close();
    } catch (...) {
        release();
        removeUnfinishedFiles();
        throw;
    }
    release();
    if (cut) {
        removeUnfinishedFiles();
    } else if (ini_->isStdout()) {
        // Nothing is left here to use the resources.
        woxUtils::removeOwnFile(std::exchange(resourceFile_, {}));
    }
}

void woxAFPVisitor::cleanup() {
    const woxScopeExit closed([this] { initialized_ = false; });
    if (isExceptionProcess()) return cleanupAbortedOutput();
    if (!spool_) return;
    try {
        addGlobalFonts();
    } catch (woxException* caught) {
        std::unique_ptr<woxException> ignored(caught);
    } catch (...) {
    }
    // A failure here, a full disk above all, must not pass for a finished file: clean up, then pass it on.
    const auto abandon = [this] {
        if (resourceGroup_ && equalsIgnoringCase(resourceGroupMode_, "n")) resourceGroup_->close();
        releaseSpool();
        resourceGroup_ = nullptr;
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
    resourceGroup_ = nullptr;
}
