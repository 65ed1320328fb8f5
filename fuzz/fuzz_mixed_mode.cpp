// A page definition and the mixed-mode data that it formats: the input's first two bytes give the length of the page
// definition, and the rest is the data.
#include <memory>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResPageDef.h"
#include "core/DataStructures/Streams/woxBufferStream.h"
#include "core/Parser/AFPParser/PageDef/woxPageDefParser.h"
#include "core/Parser/LPDParser/woxSpoolFileType.h"
#include "core/Parser/MMDParser/woxMMDDataParser.h"
#include "fuzz/FuzzSupport.h"

namespace {

/// ASA carriage control in records that end in a line feed, the commonest kind of mixed-mode spool.
void useSpoolFileType() {
    auto type = std::make_unique<woxSpoolFileType>();
    type->setType(woxSpoolFileType::CarriageControlType::ASA);
    type->setRecordFormat(woxSpoolFileType::RecordFormat::LF);
    type->setRecordLength(133);
    type->setCodePageFile("ASCII");
    woxGlobalDSPool::getSingleton()->setSpoolFileType(std::move(type));
    theIni().addSectionLoaded(IniSection::SpoolFileType);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::pair<fuzz::Bytes, fuzz::Bytes> parts = fuzz::splitInput({data, size});
    const fuzz::Bytes pageDefinition = parts.first;
    const fuzz::Bytes records = parts.second;
    theIni().setQuiet("on");
    theIni().setImmediatePageWrite("off");
    fuzz::installResources();
    useSpoolFileType();
    fuzz::ignoringInputErrors([&] {
        woxBufferStream stream(woxByteSpan(pageDefinition.data(), pageDefinition.size()), true);
        stream.open();
        std::unique_ptr<woxResPageDef> read =
            woxGlobalDSPool::getSingleton()->getPageDefParser()->parse(&stream, woxResLocation::External, nullptr);
        if (!read || !read->getResPageDefinition()) return;
        theResources().setResPageDef(std::move(read));

        woxMMDDataParser* parser = woxGlobalDSPool::getSingleton()->getMMDDocumentParser();
        parser->setStreamType(woxStream::TYPE_BUFFER);
        parser->setParseBuffer(records.data(), static_cast<long>(records.size()));
        for (auto document = parser->parseFirst(nullptr); document; document = parser->parseNext(nullptr)) {
        }
    });
    fuzz::resetProcessState();
    return 0;
}
