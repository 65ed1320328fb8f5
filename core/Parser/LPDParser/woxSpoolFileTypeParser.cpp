#include "core/Parser/LPDParser/woxSpoolFileTypeParser.h"

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"

woxSpoolFileTypeParser::woxSpoolFileTypeParser(const woxIni& settings) : woxIniParser(settings), settings_(settings) {
    setLogStream(&theLog());
}

void woxSpoolFileTypeParser::initialize() {
    setINIFileName(settings_.getINIFileName());
    setINIFilePath(settings_.getINIFilePath());
    open();
    initialized_ = true;
}

void woxSpoolFileTypeParser::finalize() {
    initialized_ = false;
    close();
}

std::unique_ptr<woxSpoolFileType> woxSpoolFileTypeParser::parse(const char* sectionName) {
    if (!sectionName) return nullptr;
    if (!initialized_) initialize();
    logLine(LogFlag::General, "\t\tParsing Spool file type : [%s]\n", sectionName);
    // Without its section there is nothing to read, and the one message names the section.
    isSectionFound(sectionName);

    const Items definition = getKeyValuesList(sectionName, "def", ',');
    if (definition.empty()) throwMessage(ErrorId::SpoolFileTypeDefMissing);
    auto type = std::make_unique<woxSpoolFileType>();
    type->setName(sectionName);
    type->setDEFPart(definition);

    type->setDocType(getKeyValuesList(sectionName, "body", ','));
    if (type->getDocType().empty()) throwMessage(ErrorId::PhraseValueMissing, sectionName, "BODY");

    type->setPageRuleSectionName(readSingleEntry(sectionName, "pagerule", ',').get());
    readIndexRecord(*type);
    finalize();
    return type;
}

void woxSpoolFileTypeParser::readIndexRecord(woxSpoolFileType& type) {
    const woxNullableText delimiter = readSingleEntry(type.getName(), "delimiter", ',');
    if (!delimiter) return;
    // A comma in quotes arrives cut at that comma, as nothing, and so keeps the default: the comma.
    const woxNullableText unquoted = woxUtils::removeDelimiters(delimiter.get(), '"');
    if (!unquoted.isNullOrEmpty()) type.setRecordDelimiter(unquoted.view().front());

    const woxNullableText structure = readSingleEntry(type.getName(), "indexrecord", ',');
    if (!structure) throwMessage(ErrorId::SpoolFileTypeIndexRecordMissing);
    type.setIndexRecordStructure(structure.get());
}
