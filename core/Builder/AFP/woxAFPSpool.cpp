#include "core/Builder/AFP/woxAFPSpool.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/AFP/woxAFPPageContext.h"
#include "core/DataStructures/Document/woxDocument.h"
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
#include "deplibs/wox/libafp/Neutral/FileObject.h"
#include "deplibs/wox/libafp/Page/Page.h"

namespace {

constexpr uint16_t kDefaultCodePageId = 500;
constexpr size_t kBufferStreamSize = 1024;

/// A comment whose text the library writes in EBCDIC.
wox::Ref<wox::afp::NoOperation> comment(std::string_view text) {
    return wox::make<wox::afp::NoOperation>(asBytes(text));
}

std::string ebcdic(const char* text) {
    const woxBytes bytes = woxUtils::asciiToEBCDIC(orEmpty(text));
    return std::string(asText(bytes));
}

}  // namespace

woxAFPSpool::woxAFPSpool(woxAFPPageContext& context)
    : context_(context), ini_(context.ini), memoryOutput_(context.ini.isMemoryOutputStream()) {}

woxAFPSpool::~woxAFPSpool() = default;

wox::Ref<wox::afp::TagLogicalElement> woxAFPSpool::tagOf(const woxAttributeElement& attribute) {
    return wox::make<wox::afp::TagLogicalElement>(
        ebcdic(attribute.getAttributeName()).c_str(), ebcdic(attribute.getAttributeValue()).c_str(),
        static_cast<int>(attribute.getLevelNumber()), static_cast<int>(attribute.getSequenceNumber()));
}

uint16_t woxAFPSpool::documentCodePageId() const {
    const woxMappingDef* mapping = woxGlobalDSPool::getSingleton()->getMappingDef();
    const FOCA_CODEPAGEMAP* entry = mapping ? mapping->getCodePage(ini_.getDefaultAFPCodePage(), false) : nullptr;
    if (!entry) return kDefaultCodePageId;
    return static_cast<uint16_t>(std::strtoul(entry->cpgid.c_str(), nullptr, 10));
}

void woxAFPSpool::open(woxDocument& document) {
    spool_ = wox::make<wox::afp::Spool>();
    spool_->set5A(ini_.isAFPOutput5AEnabled());

    wox::OutputProfile& profile = wox::outputProfile();
    profile.setActiveComplianceLevel(static_cast<wox::OutputProfile::eComplianceLevel>(context_.complianceLevel));
    if (context_.complianceLevel != woxAFPVisitor::ComplianceLevel::ModcaP) {
        if (ini_.isIS2ForcePTValueControlEnabled()) profile.setForcePTIValueControlEnabled(true);
        if (ini_.isIS2AllowFullRangeOfColorsForPTOCA()) profile.setAllowFullRangeOfColorsForPTOCA(true);
        if (ini_.isIS2AllowFullRangeOfColorsForGOCA()) profile.setAllowFullRangeOfColorsForGOCA(true);
    }

    std::unique_ptr<woxStream> stream;
    if (memoryOutput_) {
        auto buffer = std::make_unique<woxBufferStream>(kBufferStreamSize);
        memoryStream_ = buffer.get();
        stream = std::move(buffer);
    } else {
        printFile_ = ini_.isStdout() ? "" : orEmpty(context_.visitor.getOutputFileName());
        auto file = std::make_unique<woxFileStream>();
        file->setName(ini_.isStdout() ? "stdout" : printFile_.c_str());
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
    if (!ini_.isAFPOutputWriteBDTEDT()) {
        afpDocument_->skipBDT();
        afpDocument_->skipEDT();
    }
    afpDocument_->setCPGID(documentCodePageId());
    spool_->addDocument(afpDocument_);

    if (!ini_.hasDevTestLevel(DevTestLevel::NoAFPComments)) addInfoComments(afpDocument_, &document);
    addDocumentComments(afpDocument_, &document);

    const FileCreationMode mode = ini_.getOPFileCreationMode();
    if (context_.complianceLevel == woxAFPVisitor::ComplianceLevel::ModcaP &&
        (mode == FileCreationMode::DOC_INDEX || mode == FileCreationMode::DOC_COLD)) {
        pageGroup_ = wox::make<wox::afp::PageGroup>(std::to_string(document.getId()).c_str());
        if (!ini_.isAFPOutputWriteBNGENG()) {
            pageGroup_->skipBNG();
            pageGroup_->skipENG();
        }
        afpDocument_->addPageGroup(pageGroup_);
        addDocIndexToPageGroup(&document);
    }
}

void woxAFPSpool::addInfoComments(wox::afp::Document* afp, woxDocument* document) {
    if (!afp) return;
    const auto line = [](const char* label, std::string_view value) {
        char text[1536];
        std::snprintf(text, sizeof text, "%-14s: %.*s", label, static_cast<int>(value.size()), value.data());
        return std::string(text);
    };
    const std::string version = orEmpty(ini_.getSkarvelVersion());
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
        line("Creator", orEmpty(ini_.getCreator())),
        line("Title", orEmpty(ini_.getTitle())),
        line("Subject", orEmpty(ini_.getSubject())),
        line("Keywords", orEmpty(ini_.getKeywords())),
    };
    for (const std::string& text : lines) afp->addNoOperation(comment(text));
}

void woxAFPSpool::addDocumentComments(wox::afp::Document* afp, woxDocument* document) {
    if (!afp || !document) return;
    for (woxComment* entry = document->getFirstComment(); entry; entry = document->getNextComment()) {
        if (const char* value = entry->getValue()) afp->addNoOperation(comment(value));
    }
}

void woxAFPSpool::addDocIndexToPageGroup(woxDocument* document) {
    if (!document || !pageGroup_) return;
    woxGlobalAFPIndex* index = woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
    if (!index) return;
    for (woxPagePageGroupIndex* entry = index->getFirstDocIndex(); entry; entry = index->getNextDocIndex()) {
        for (woxAttributeElement* attribute = entry->getFirstAttributeElement(); attribute;
             attribute = entry->getNextAttributeElement()) {
            pageGroup_->addTagLogicalElement(tagOf(*attribute));
        }
    }
}

void woxAFPSpool::addToOpenContainer(wox::afp::Page* page) {
    if (pageGroup_) {
        pageGroup_->addPage(page);
    } else if (afpDocument_) {
        afpDocument_->addPage(page);
    }
}

void woxAFPSpool::switchPageGroup(const char* wanted) {
    const char* current = pageGroup_ ? pageGroup_->getName() : nullptr;
    const bool same = current && wanted && equalsIgnoringCase(current, wanted);
    if (same || (!current && !wanted)) return;

    if (pageGroup_) {
        pageGroup_->finalize();
        pageGroup_.reset();
    }
    if (!wanted) return;
    pageGroup_ = wox::make<wox::afp::PageGroup>(wanted);
    if (!ini_.isAFPOutputWriteBNGENG()) {
        pageGroup_->skipBNG();
        pageGroup_->skipENG();
    }
    afpDocument_->addPageGroup(pageGroup_);
    woxGlobalAFPIndex* index = woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
    woxPagePageGroupIndex* entry = index ? index->getDocIndex(wanted, ObjectType::PageGroup) : nullptr;
    if (!entry) return;
    for (woxAttributeElement* attribute = entry->getFirstAttributeElement(); attribute;
         attribute = entry->getNextAttributeElement()) {
        pageGroup_->addTagLogicalElement(tagOf(*attribute));
    }
}

bool woxAFPSpool::addInvokeMediumMap(const char* name) {
    if (pageGroup_) {
        pageGroup_->addInvokeMediumMap(name);
    } else if (afpDocument_) {
        afpDocument_->addInvokeMediumMap(name);
    } else {
        return false;
    }
    return true;
}

void woxAFPSpool::addPageGroupTag(wox::afp::TagLogicalElement* tag) {
    if (pageGroup_) pageGroup_->addTagLogicalElement(tag);
}

void woxAFPSpool::addNoOperation(wox::afp::NoOperation* record) {
    if (pageGroup_) {
        pageGroup_->addNoOperation(record);
    } else if (afpDocument_) {
        afpDocument_->addNoOperation(record);
    } else if (spool_) {
        spool_->addNoOperation(record);
    }
}

void woxAFPSpool::streamPage(wox::Ref<wox::afp::Page>& page) {
    addToOpenContainer(page);
    spool_->flush(dataStream_, spool_->getWriteControlFlags(), nullptr);
    page.reset();
}

void woxAFPSpool::parkPage(wox::Ref<wox::afp::Page>& page, const std::string& name) {
    const woxUnfinished::Hold held;
    {
        auto file = std::make_unique<woxFileStream>();
        file->setName(name.c_str());
        wox::DataStream stream(std::move(file));
        stream.open();
        page->write(&stream, spool_->getWriteControlFlags(), nullptr);
        stream.close();
    }
    // The file object removes it once it is copied into the output; a stopped run removes it too.
    if (!ini_.isDevTest()) woxUnfinished::add(name);
    const auto parked = wox::make<wox::FileObject>(name.c_str(), !ini_.isDevTest());
    if (pageGroup_) {
        pageGroup_->addFileObject(parked);
    } else if (afpDocument_) {
        afpDocument_->addFileObject(parked);
    }
    page.reset();
}

void woxAFPSpool::finalize() {
    if (spool_) spool_->finalize();
}

bool woxAFPSpool::hasFailed() const {
    return spool_ && spool_->hasFailed();
}

void woxAFPSpool::handOverMemoryOutput() {
    if (memoryOutput_ && memoryStream_) {
        const woxByteSpan bytes = memoryStream_->getData();
        context_.visitor.setOutputBufferLength(static_cast<long>(bytes.size()));
        context_.visitor.setOutputBuffer(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
}

void woxAFPSpool::release() {
    pageGroup_.reset();
    afpDocument_ = nullptr;
    dataStream_ = nullptr;
    memoryStream_ = nullptr;
    spool_.reset();
}

void woxAFPSpool::removeFile() {
    woxUtils::removeOwnFile(std::exchange(printFile_, {}));
}
