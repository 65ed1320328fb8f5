#include "core/Parser/AFPParser/Document/woxAFPDocumentIndexParser.h"

#include <memory>
#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "deplibs/wox/common/woxHandles.h"

WOX_POOL_CONFIGURED_SERVICE(woxAFPDocumentIndexParser, DocumentIndexParser, DS_DOCUMENT_INDEX_PARSER);

namespace {

woxGlobalAFPIndex& theIndexes() {
    return *woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
}

}  // namespace

int woxAFPDocumentIndexParser::parse(const char* fileName) {
    pmIOStream->initialize();
    pmIOStream->open(fileName, false, settings());
    return parseOpenedInput();
}

int woxAFPDocumentIndexParser::parse(woxStream* stream) {
    const woxScopeExit letGo([] { pmIOStream->setStream(nullptr); });
    pmIOStream->open(stream);
    return parseOpenedInput();
}

int woxAFPDocumentIndexParser::parse(woxByteSpan data) {
    pmIOStream->open(data);
    return parseOpenedInput();
}

int woxAFPDocumentIndexParser::parseOpenedInput() {
    // Closed on a failure too: the print data is read on the same stream.
    const woxScopeExit close([] { pmIOStream->close(); });
    return parse(getSFIBlock());
}

int woxAFPDocumentIndexParser::parse(woxStructuredField* first) {
    initialize();
    setSFIBlock(first);
    return parse();
}

int woxAFPDocumentIndexParser::parse() {
    int result = kNoIndex;
    const auto readField = [&](woxStructuredField& next) {
        switch (next.id()) {
        case FieldId::BeginDocumentIndex: result = 0; return processBeginDocumentIndex();
        case FieldId::IndexElement: return processIndexElement();
        case FieldId::TagLogicalElement: return processTagLogicalElement();
        case FieldId::EndDocumentIndex: return processEndDocumentIndex();
        case FieldId::NoOperation: return noOperation();
        default: return unknownSFIId(next.getSFTypeID());
        }
    };

    try {
        handleUnlessShort([&] { readField(field()); });
        if (field().id() != FieldId::EndDocumentIndex) readFieldsThrough(FieldId::EndDocumentIndex, readField);
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        if (!error->isEndOfInput()) throw error.release();
    }
    return result;
}

void woxAFPDocumentIndexParser::processBeginDocumentIndex() {
    readNamedField("BDI", "Begin Document Index", TripletMask::BeginObject);
}

void woxAFPDocumentIndexParser::processEndDocumentIndex() {
    readNamedField("EDI", "End Document Index", TripletMask::Name);
}

void woxAFPDocumentIndexParser::processIndexElement() {
    logStructuredField("IEL", "Index Element");
    if (field().unreadBytes().empty()) return;

    using enum TripletMask;
    const woxScopeExit detach([] {
        triplets().resetIndexElement();
        forgetTripletNames();
    });
    triplets().createIndexElement();
    woxTripletParser& found =
        readTriplets(Name | DirectByteOffset, CharacterSetId | Name | MediumMapPageNumber | ObjectByteExtent |
                                                  FieldOffset | FieldExtent | ObjectOffset | ObjectCount);
    std::unique_ptr<woxIndexElement> element = found.takeIndexElement();
    if (!element) return;
    if (found.getReplaceFirstGID()) element->setIndexedObjectName(found.getReplaceFirstGID());
    theIndexes().addAFPIndex(std::make_unique<woxPagePageGroupIndex>(std::move(element)));
}

void woxAFPDocumentIndexParser::processTagLogicalElement() {
    std::unique_ptr<woxAttributeElement> attribute = readTagLogicalElement();
    if (!attribute) return;

    const char* name = attribute->getIndexedObjectName();
    const ObjectType type = attribute->getIndexedObjectType();
    woxPagePageGroupIndex* entry = name ? theIndexes().getAFPIndex(name, type) : theIndexes().getLastIndex();
    if (!entry) entry = theIndexes().addAFPIndex(std::make_unique<woxPagePageGroupIndex>(name, type));
    entry->addAttribute(std::move(attribute), false);
}
