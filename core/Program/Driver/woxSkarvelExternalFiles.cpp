#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Resources/woxFORMDEF.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResPageDef.h"
#include "core/Parser/AFPParser/Document/woxAFPDocumentIndexParser.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "core/Parser/AFPParser/PageDef/woxPageDefParser.h"
#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"
#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"
#include "core/Program/Driver/woxSkarvel.h"

// The `read...` functions take the file from the stream, or by its name when the stream is null.

namespace {

using ExternalFile = woxSkarvel::ExternalFile;

struct ExternalFileKind {
    const char* label;
    const char* (woxIni::*configuredName)() const;
};

constexpr ExternalFileKind kKinds[] = {
    {"Resource", &woxIni::getResourceFile},
    {"Document Index", &woxIni::getDocumentIndexFile},
    {"Formdef", &woxIni::getFormDef},
    {"Page Definition", &woxIni::getPageDefFile},
};

const char* labelOf(ExternalFile kind) {
    return kKinds[toNumber(kind)].label;
}

/// The parsers of these search the resource paths themselves.
bool isDefinition(ExternalFile kind) {
    return kind == ExternalFile::FormDef || kind == ExternalFile::PageDef;
}

void announceOpening(ExternalFile kind, const char* medium, const char* name) {
    warnLineAndLog(LogFlag::General, "\nOpening External %s %s %s", labelOf(kind), medium, name);
}

void announceClosing(ExternalFile kind, const char* medium, const char* name) {
    warnAndLogAs(LogFlag::General, "\nClosing External %s %s %s\n", "\nClosing External %s %s %s\n\n", labelOf(kind),
                 medium, name);
}

bool readDocumentIndex(const char* path, woxStream* stream) {
    woxAFPDocumentIndexParser* parser = woxGlobalDSPool::getSingleton()->getDocumentIndexParser();
    return (stream ? parser->parse(stream) : parser->parse(path)) == 0;
}

void readResourceGroup(const char* path, woxStream* stream) {
    woxResGroupParser* parser = woxGlobalDSPool::getSingleton()->getResGroupParser();
    stream ? parser->parse(stream) : parser->parse(path);
}

std::unique_ptr<woxRes> readFormDef(const char* name, woxStream* stream) {
    woxFormDefParser* parser = woxGlobalDSPool::getSingleton()->getFormDefParser();
    if (stream) return parser->parse(stream, woxResLocation::External, nullptr);
    return parser->parse(name, woxResLocation::External, nullptr);
}

void registerFormDef(std::unique_ptr<woxRes> formDef) {
    if (!formDef) return;
    formDef->setFound(true);
    formDef->setInline(false);
    theResources().add(std::move(formDef));
}

void usePageDef(const char* name) {
    woxPageDefParser* parser = woxGlobalDSPool::getSingleton()->getPageDefParser();
    std::unique_ptr<woxRes> parsed = parser->parse(name, woxResLocation::External, nullptr);
    if (!parsed) return;
    parsed->setFound(true);
    parsed->setInline(false);
    theResources().setResPageDef(std::unique_ptr<woxResPageDef>(static_cast<woxResPageDef*>(parsed.release())));
}

}  // namespace

void woxSkarvel::parseExternalFile(ExternalFile kind, woxDocumentParser* parser) {
    if (!parser || kind > ExternalFile::PageDef) return;
    const char* name = (theIni().*kKinds[toNumber(kind)].configuredName)();
    noteExternalFilename(kind, name);
    if (!name) return;
    if (isDefinition(kind)) return readExternalFile(kind, *parser, name, nullptr);

    const std::string path = findExternalFile(kind, name);
    announceOpening(kind, "file", name);
    nameParser(*parser, path.c_str());
    readExternalFile(kind, *parser, path.c_str(), nullptr);
    announceClosing(kind, "file", name);
}

void woxSkarvel::parseExternalFile(ExternalFile kind, woxDocumentParser* parser, woxStream* stream) {
    if (!parser || !stream || kind > ExternalFile::FormDef) return;
    const std::string name = orEmpty(stream->getName());
    noteExternalFilename(kind, name.c_str());

    announceOpening(kind, "stream", name.c_str());
    if (!isDefinition(kind)) {
        parser->setStreamType(woxStream::TYPE_STREAM);
        nameParser(*parser, name.c_str());
    }
    readExternalFile(kind, *parser, name.c_str(), stream);
    announceClosing(kind, "stream", name.c_str());
}

void woxSkarvel::noteExternalFilename(ExternalFile kind, const char* name) {
    if (kind == ExternalFile::ResourceGroup) resourceFilename_ = name;
    if (kind == ExternalFile::DocumentIndex) indexFilename_ = name;
}

std::string woxSkarvel::findExternalFile(ExternalFile kind, const char* name) const {
    if (!woxUtils::getPathString(name)) {
        for (const woxNullableText& directory :
             {woxNullableText(theIni().getResourcePath()), woxUtils::getPathString(getInputFilename())}) {
            if (directory && woxUtils::isFileExists(name, directory.get())) return std::string(directory.view()) + name;
        }
    }
    if (!woxUtils::isFileExists(name, nullptr)) throwMessage(ErrorId::FileNotFound, labelOf(kind), name);
    return name;
}

void woxSkarvel::readExternalFile(ExternalFile kind, woxDocumentParser& parser, const char* name, woxStream* stream) {
    auto* modcaParser = dynamic_cast<woxModcaParser*>(&parser);
    switch (kind) {
    case ExternalFile::DocumentIndex:
        documentIndexExists_ = readDocumentIndex(name, stream);
        if (modcaParser) modcaParser->setAFPDocumentIndexExist(documentIndexExists_);
        return;
    case ExternalFile::PageDef: return usePageDef(name);
    case ExternalFile::ResourceGroup: readResourceGroup(name, stream); break;
    case ExternalFile::FormDef: {
        if (modcaParser) modcaParser->setFormDefParsed(true);
        std::unique_ptr<woxRes> formDef = readFormDef(name, stream);
        if (modcaParser) modcaParser->setFormDefParsed(false);
        // The pages are set up with the default form instead of the one the user named.
        if (!formDef) theResources().countMissingInclude();
        registerFormDef(std::move(formDef));
        break;
    }
    }
    theResources().setResCount(theResources().getCount());
}
