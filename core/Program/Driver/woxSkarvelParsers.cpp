#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxCodePage.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"
#include "core/Parser/LPDParser/woxCarriageControlParsers.h"
#include "core/Parser/LPDParser/woxSpoolFileTypeParser.h"
#include "core/Parser/MMDParser/woxMMDDataParser.h"
#include "core/Parser/PDFParser/woxPDFDocumentParser.h"
#include "core/Parser/RasterParser/woxRASTERDocumentParser.h"
#include "core/Program/Driver/woxSkarvel.h"
#include "deplibs/wox/common/woxPendingFile.h"

namespace {

using Format = _woxFileFormat;
using CarriageControl = woxSpoolFileType::CarriageControlType;

void loadFontMapping(const woxIni& settings) {
    if (theMappingDef().isOpen()) return;
    theMappingDef().load(settings);
    woxCodePage::fillCodePageArray(woxUtils::getASCIICodePage(), settings.getDefaultAFPCodePage(), settings);
}

/// Null when the configuration names none. Raises E107 for a carriage control that no parser reads.
const woxSpoolFileType* usableSpoolFileType() {
    woxIni& ini = theIni();
    if (!ini.isSectionLoaded(IniSection::SpoolFileType)) woxSkarvel::loadSpoolFileType(&ini);

    const woxSpoolFileType* definition = woxGlobalDSPool::getSingleton()->getSpoolFileType();
    switch (definition ? definition->getType() : CarriageControl::ASA) {
    case CarriageControl::ASCII:
    case CarriageControl::SCS:
    case CarriageControl::IBM1403:
    case CarriageControl::IBMPrinter: throwMessage(ErrorId::InvalidSpoolFileType);
    default: return definition;
    }
}

std::unique_ptr<woxDocumentParser> createLineDataParser(const woxIni& settings, const woxSpoolFileType* definition) {
    switch (definition ? definition->getType() : CarriageControl::ASA) {
    case CarriageControl::MachineCode: return std::make_unique<woxMachineCodeDataParser>(settings);
    case CarriageControl::S1P: return std::make_unique<woxS1PDataParser>(settings);
    case CarriageControl::HexId: return std::make_unique<woxHexIDDataParser>(settings, definition->getHexIdCC());
    case CarriageControl::SF: return std::make_unique<woxSFDataParser>(settings);
    default: return std::make_unique<woxASADataParser>(settings);
    }
}

woxDocumentParser& pooledMixedModeParser() {
    woxMMDDataParser* parser = woxGlobalDSPool::getSingleton()->getMMDDocumentParser();
    if (!parser) throwMessage(ErrorId::InvalidSpoolFileType);
    return *parser;
}

woxDocumentParser& pooledPDFParser() {
    return *woxGlobalDSPool::getSingleton()->getPDFDocumentParser();
}

woxDocumentParser& pooledRasterParser() {
    return *woxGlobalDSPool::getSingleton()->getRASTERDocumentParser();
}

/// The directory of the copies from which the AFP output takes the resources of the input's resource groups. The
/// parser forgets it.
std::string takeResourceCache() {
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    if (!pool->isInstanceCreated(woxGlobalDSPool::DS_RESGROUP_PARSER)) return {};
    woxResGroupParser* parser = pool->getResGroupParser();
    std::string directory = orEmpty(parser->getResCachePath());
    parser->setResCachePath(nullptr);
    return directory;
}

/// Whoever asks for the resources in the log gets to see their files too.
void removeResourceCache(const std::string& directory) {
    if (directory.empty()) return;
    if (!logWants(LogFlag::ResourceKinds)) woxUtils::removeDirectory(directory.c_str(), false);
    woxUnfinished::forget(directory);
}

[[noreturn]] void refuseInputFormat(Format format) {
    throwMessage(ErrorId::FormatNotBuiltIn, woxUtils::getFileFormatAsString(format), "input format");
}

}  // namespace

void woxSkarvel::loadSpoolFileType(woxIni* ini) {
    if (!ini) return;
    ini->addSectionLoaded(IniSection::SpoolFileType);
    if (const char* section = ini->getSFTSectionName()) {
        woxGlobalDSPool::getSingleton()->setSpoolFileType(woxSpoolFileTypeParser(*ini).parse(section));
    }
}

void woxSkarvel::chooseParser(const Source& source) {
    using enum _woxFileFormat;
    if (hasAny(inputFormat_, HTML | XML)) {
        // Markup told from the data is no input that the program reads, as data of no format is not.
        if (theIni().isDefault(UserSetting::InputFormat)) {
            throwMessage(ErrorId::UnrecognizedInputFormat,
                         source.type == woxStream::TYPE_BUFFER ? "BufferInput" : getInputFilename());
        }
        refuseInputFormat(inputFormat_);
    }
    theIni().setInputFormat(inputFormat_);
    // Image inputs too: a PDF page that a script places on one finds its fonts through the mapping.
    loadFontMapping(theIni());

    switch (inputFormat_) {
    case AFP: return prepareAFPParser(source);
    case LPD: return prepareLineDataParser(source);
    case MMD: return prepareMixedModeParser(source);
    default:
        attachSource(inputFormat_ == PDF ? pooledPDFParser() : pooledRasterParser(), source);
        return nameParser(*parser_, getInputFilename());
    }
}

void woxSkarvel::prepareAFPParser(const Source& source) {
    attachSource(*woxGlobalDSPool::getSingleton()->getModcaParser(), source);
    const auto read = [&](ExternalFile kind, woxStream* stream) {
        source.type == woxStream::TYPE_STREAM ? parseExternalFile(kind, parser_, stream)
                                              : parseExternalFile(kind, parser_);
    };

    read(ExternalFile::DocumentIndex, source.documentIndex);
    read(ExternalFile::ResourceGroup, source.resourceGroup);
    nameParser(*parser_, getInputFilename());
    read(ExternalFile::FormDef, source.formDef);
}

void woxSkarvel::prepareLineDataParser(const Source& source) {
    const woxSpoolFileType* definition = usableSpoolFileType();
    // Only a script can tell where the pages and documents of line data begin.
    if (theIni().getOPFileCreationMode() != OPFileMode::DOC_COLD) refuseInputFormat(inputFormat_);

    lineDataParser_ = createLineDataParser(theIni(), definition);
    attachSource(*lineDataParser_, source);
    nameParser(*parser_, getInputFilename());
    if (source.type == woxStream::TYPE_STREAM) return parseExternalFile(ExternalFile::FormDef, parser_, source.formDef);
    if (source.type != woxStream::TYPE_CHECKOUT) parseExternalFile(ExternalFile::FormDef, parser_);
}

void woxSkarvel::prepareMixedModeParser(const Source& source) {
    if (!usableSpoolFileType()) throwMessage(ErrorId::InvalidSpoolFileType);

    attachSource(pooledMixedModeParser(), source);
    nameParser(*parser_, getInputFilename());
    if (source.type == woxStream::TYPE_STREAM) return;
    parseExternalFile(ExternalFile::FormDef, parser_);
    parseExternalFile(ExternalFile::PageDef, parser_);
}

void woxSkarvel::attachSource(woxDocumentParser& parser, const Source& source) {
    parser_ = &parser;
    parser.setStreamType(source.type);
    parser.setStream(source.stream);
    if (source.type == woxStream::TYPE_BUFFER) parser.setParseBuffer(source.buffer.data(), std::ssize(source.buffer));
}

void woxSkarvel::nameParser(woxDocumentParser& parser, const char* name) const {
    parser.setFileName(name);
    parser.setParmList(getParameterList());
    parser.initializeLog();
}

void woxSkarvel::removeMergedResourceCaches() {
    for (const std::string& directory : mergedResourceCaches_) removeResourceCache(directory);
    mergedResourceCaches_.clear();
}

void woxSkarvel::disposeOfParser() {
    if (!parser_) return;
    woxGlobalDSPool* pool = woxGlobalDSPool::getSingleton();
    switch (std::exchange(parser_, nullptr)->getType()) {
    case woxParser::Type::Modca: {
        std::string cache = takeResourceCache();
        // A merged output copies the resources of every input when the run ends.
        if (fileCreationMode_ != OPFileMode::DOC_MERGE) {
            removeResourceCache(cache);
        } else if (!cache.empty()) {
            mergedResourceCaches_.push_back(std::move(cache));
        }
        return pool->deleteInstance(woxGlobalDSPool::DS_MODCA_PARSER);
    }
    case woxParser::Type::PDFDocument: return pool->deleteInstance(woxGlobalDSPool::DS_PDF_DOCUMENT_PARSER);
    case woxParser::Type::RasterDocument: return pool->deleteInstance(woxGlobalDSPool::DS_RASTER_DOCUMENT_PARSER);
    case woxParser::Type::MixedMode: return pool->deleteInstance(woxGlobalDSPool::DS_MMD_DOCUMENT_PARSER);
    default:
        // The registry holds the resources of one line-data input only; it is made anew, and whatever it kept for the
        // run goes with it, once the text of the parser's pages, which holds its fonts, has gone.
        lineDataParser_.reset();
        return renewResources();
    }
}

void woxSkarvel::renewResources() {
    woxGlobalDSPool::getSingleton()->setGlobalRes(std::make_unique<woxGlobalRes>(theIni()));
}
