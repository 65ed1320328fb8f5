#include "core/Base/woxGlobalDSPool.h"

#include <algorithm>
#include <utility>

#include "core/Base/woxIni.h"

woxGlobalDSPool::woxGlobalDSPool() {
    bInstanceCreated = true;
}

woxGlobalDSPool::~woxGlobalDSPool() {
    // The configuration and the log outlive every parser and registry, and whatever may hold a page's text goes
    // before the fonts of the registry.
    static constexpr int kOrder[] = {DS_COORDINATE_SYSTEM,
                                     DS_INDEX_FILE,
                                     DS_PAGEDEF_PARSER,
                                     DS_TIFF_PARSER,
                                     DS_PDF_DOCUMENT_PARSER,
                                     DS_MMD_DOCUMENT_PARSER,
                                     DS_RASTER_DOCUMENT_PARSER,
                                     DS_GLOBAL_RES,
                                     kImageIdTableSlot,
                                     DS_GLOBAL_NOP,
                                     DS_GLOBAL_AFP_INDEX,
                                     DS_GLOBAL_QFM,
                                     DS_RESOURCE_NAME_MAPPER,
                                     DS_PAGE_OFFSET,
                                     DS_MAPPING_DEF,
                                     DS_GCGID2UNICODE_DEF,
                                     DS_ARRAY_FONT_MAPPER,
                                     DS_FILE_FONT_MAPPER,
                                     DS_AEG_PARSER,
                                     DS_CHARSET_PARSER,
                                     DS_CODEPAGE_PARSER,
                                     DS_CODEDFONT_PARSER,
                                     DS_FORMDEF_PARSER,
                                     DS_IMIMAGE_PARSER,
                                     DS_IOCA_PARSER,
                                     DS_MODCA_PARSER,
                                     DS_GOCA_PARSER,
                                     DS_OBJECT_CONTAINER_PARSER,
                                     DS_OVERLAY_PARSER,
                                     DS_PSEG_PARSER,
                                     DS_PAGE_PARSER,
                                     DS_PRESENTATION_TEXT_PARSER,
                                     DS_RESGROUP_PARSER,
                                     DS_DOCUMENT_INDEX_PARSER,
                                     DS_TRIPLET_PARSER,
                                     DS_BARCODE_PARSER,
                                     DS_PAGE_TEXT_LIST,
                                     DS_CODE128_IMPLEMENTOR,
                                     DS_CODE39_IMPLEMENTOR,
                                     DS_DATAMATRIX_IMPLEMENTOR,
                                     kSpoolFileTypeSlot,
                                     DS_INI,
                                     DS_LOG_STREAM,
                                     DS_AFPLIB_RESOURCE_SPOOL,
                                     kFileLoggerSlot,
                                     kConsoleLoggerSlot,
                                     DS_OPENSSL_HANDLER};

    ioStreams_.clear();
    fontRepresentations_.clear();
    // A destructor may ask for a service that is already gone, which brings it back.
    const auto isHeld = [this](int slot) { return slots_[slot] != nullptr; };
    while (std::ranges::any_of(kOrder, isHeld)) {
        for (const int slot : kOrder) clear(slot);
    }
    pmGlobalDSPool = nullptr;
    bInstanceCreated = false;
}

woxGlobalDSPool* woxGlobalDSPool::create() {
    return pmGlobalDSPool = new woxGlobalDSPool;
}

void woxGlobalDSPool::destroy() {
    const std::unique_ptr<woxGlobalDSPool> pool(pmGlobalDSPool);
}

void woxGlobalDSPool::clear(int slot) {
    std::exchange(slots_[slot], nullptr).reset();
}

bool woxGlobalDSPool::isInstanceCreated(woxDSType kind) const {
    return kind >= DS_INI && kind <= DS_OPENSSL_HANDLER && slots_[kind];
}

void woxGlobalDSPool::deleteInstance(woxDSType kind) {
    if (isInstanceCreated(kind)) clear(kind);
}

woxIni* woxGlobalDSPool::getIni() {
    // Stored first, so that whatever `initialize` calls gets this same object.
    if (!slots_[DS_INI]) store(DS_INI, std::make_unique<woxIni>())->initialize();
    return find<woxIni>(DS_INI);
}

WOX_POOL_SETTER(woxIni, Ini, DS_INI);
