#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class wox2DDataMatrixBarcodeImplementor;
class woxAEGParser;
class woxAFPDocumentIndexParser;
class woxArrayFontMapper;
class woxBarcodeParser;
class woxCharSetParser;
class woxCODE128BarcodeImplementor;
class woxCODE39BarcodeImplementor;
class woxCodedFontParser;
class woxCodePageParser;
class woxCoordinateSystem;
class woxFileFontMapper;
class woxFontRepresentation;
class woxFormDefParser;
class woxGCGID2UnicodeDef;
class woxGlobalAFPIndex;
class woxGlobalNOP;
class woxGlobalQFM;
class woxGlobalRes;
class woxGocaParser;
class woxImageIdTable;
class woxImImageParser;
class woxIndexFile;
class woxIni;
class woxIocaParser;
class woxIOStream;
class woxLogStream;
class woxMappingDef;
class woxMMDDataParser;
class woxModcaParser;
class woxObjectContainerParser;
class woxOverlayParser;
class woxPageDefParser;
class woxPageOffset;
class woxPageParser;
class woxPageTextList;
class woxPasswordCipher;
class woxPDFDocumentParser;
class woxPresentationTextParser;
class woxPSEGParser;
class woxRASTERDocumentParser;
class woxResGroupParser;
class woxResourceNameMapper;
class woxSpoolFileType;
class woxTiffParser;
class woxTripletParser;

namespace wox {
class ConsoleLogger;
class FileLogger;
namespace afp {
class Spool;
}
}  // namespace wox

/// The services that the whole process shares: configuration, log, registries and parsers.
///
/// A getter creates its service on the first request. The pool owns it until `deleteInstance`, the setter (null
/// empties the slot) or the end of the pool; the next request then makes a fresh one. A slot is emptied before its
/// service is destroyed, so destructors may use the pool.
///
/// The pool includes none of its services. Each defines its own getter and setter, with one line at global scope in
/// its source file:
///
///     WOX_POOL_SERVICE(woxGocaParser, GOCAParser, DS_GOCA_PARSER);
///
/// A service that the pool only keeps and never creates uses `WOX_POOL_KEPT_SERVICE` in the same way. One that reads
/// the settings uses `WOX_POOL_CONFIGURED_SERVICE`: it is made with the pool's and keeps them, so they are not to be
/// replaced while it lives.
class woxGlobalDSPool {
public:
    enum woxDSType : int {
        DS_INI = 1,
        DS_LOG_STREAM = 3,
        DS_GLOBAL_RES = 4,
        DS_GLOBAL_AFP_INDEX = 5,
        DS_GLOBAL_NOP = 6,
        DS_GLOBAL_QFM = 7,
        DS_RESOURCE_NAME_MAPPER = 8,
        DS_INDEX_FILE = 9,
        DS_PAGE_OFFSET = 10,
        DS_COORDINATE_SYSTEM = 11,
        DS_MAPPING_DEF = 12,
        DS_GCGID2UNICODE_DEF = 13,
        DS_ARRAY_FONT_MAPPER = 14,
        DS_FILE_FONT_MAPPER = 15,
        DS_AFPLIB_RESOURCE_SPOOL = 16,
        DS_AEG_PARSER = 17,
        DS_CHARSET_PARSER = 18,
        DS_CODEPAGE_PARSER = 19,
        DS_CODEDFONT_PARSER = 20,
        DS_FORMDEF_PARSER = 21,
        DS_IMIMAGE_PARSER = 22,
        DS_IOCA_PARSER = 23,
        DS_MODCA_PARSER = 24,
        DS_GOCA_PARSER = 25,
        DS_OBJECT_CONTAINER_PARSER = 26,
        DS_OVERLAY_PARSER = 27,
        DS_PSEG_PARSER = 28,
        DS_PAGE_PARSER = 29,
        DS_PRESENTATION_TEXT_PARSER = 30,
        DS_RESGROUP_PARSER = 31,
        DS_DOCUMENT_INDEX_PARSER = 32,
        DS_TIFF_PARSER = 33,
        DS_TRIPLET_PARSER = 34,
        DS_BARCODE_PARSER = 36,
        DS_PAGE_TEXT_LIST = 37,
        DS_CODE128_IMPLEMENTOR = 39,
        DS_DATAMATRIX_IMPLEMENTOR = 40,
        DS_CODE39_IMPLEMENTOR = 41,
        DS_PDF_DOCUMENT_PARSER = 42,
        DS_RASTER_DOCUMENT_PARSER = 43,
        DS_PAGEDEF_PARSER = 44,
        DS_MMD_DOCUMENT_PARSER = 45,
        DS_OPENSSL_HANDLER = 48,
    };

    static woxGlobalDSPool* getSingleton() { return pmGlobalDSPool ? pmGlobalDSPool : create(); }
    /// Ends the pool, if there is one, with all it holds. The next `getSingleton` starts an empty one.
    static void destroy();

    woxGlobalDSPool(const woxGlobalDSPool&) = delete;
    woxGlobalDSPool& operator=(const woxGlobalDSPool&) = delete;
    ~woxGlobalDSPool();

    /// Both accept numbers that name no service.
    bool isInstanceCreated(woxDSType kind) const;
    void deleteInstance(woxDSType kind);

    woxIni* getIni();
    void setIni(std::unique_ptr<woxIni> service);
    woxLogStream* getLogStream();
    void setLogStream(std::unique_ptr<woxLogStream> service);
    woxGlobalRes* getGlobalRes();
    void setGlobalRes(std::unique_ptr<woxGlobalRes> service);
    woxGlobalAFPIndex* getGlobalAFPIndex();
    void setGlobalAFPIndex(std::unique_ptr<woxGlobalAFPIndex> service);
    woxGlobalNOP* getGlobalNOP();
    void setGlobalNOP(std::unique_ptr<woxGlobalNOP> service);
    woxGlobalQFM* getGlobalQFM();
    void setGlobalQFM(std::unique_ptr<woxGlobalQFM> service);
    woxResourceNameMapper* getResourceNameMapper();
    void setResourceNameMapper(std::unique_ptr<woxResourceNameMapper> service);
    woxIndexFile* getIndexFile();
    void setIndexFile(std::unique_ptr<woxIndexFile> service);
    woxPageOffset* getPageOffset();
    void setPageOffset(std::unique_ptr<woxPageOffset> service);
    woxCoordinateSystem* getCoordinateSystem();
    void setCoordinateSystem(std::unique_ptr<woxCoordinateSystem> service);
    woxMappingDef* getMappingDef();
    void setMappingDef(std::unique_ptr<woxMappingDef> service);
    woxGCGID2UnicodeDef* getGCGID2UnicodeDef();
    void setGCGID2UnicodeDef(std::unique_ptr<woxGCGID2UnicodeDef> service);
    woxArrayFontMapper* getArrayFontMapper();
    void setArrayFontMapper(std::unique_ptr<woxArrayFontMapper> service);
    woxFileFontMapper* getFileFontMapper();
    void setFileFontMapper(std::unique_ptr<woxFileFontMapper> service);
    woxAEGParser* getAEGParser();
    void setAEGParser(std::unique_ptr<woxAEGParser> service);
    woxCharSetParser* getCharSetParser();
    void setCharSetParser(std::unique_ptr<woxCharSetParser> service);
    woxCodePageParser* getCodePageParser();
    void setCodePageParser(std::unique_ptr<woxCodePageParser> service);
    woxCodedFontParser* getCodedFontParser();
    void setCodedFontParser(std::unique_ptr<woxCodedFontParser> service);
    woxFormDefParser* getFormDefParser();
    void setFormDefParser(std::unique_ptr<woxFormDefParser> service);
    woxImImageParser* getImImageParser();
    void setImImageParser(std::unique_ptr<woxImImageParser> service);
    woxIocaParser* getIocaParser();
    void setIocaParser(std::unique_ptr<woxIocaParser> service);
    woxModcaParser* getModcaParser();
    void setModcaParser(std::unique_ptr<woxModcaParser> service);
    woxGocaParser* getGOCAParser();
    void setGOCAParser(std::unique_ptr<woxGocaParser> service);
    woxObjectContainerParser* getObjectContainerParser();
    void setObjectContainerParser(std::unique_ptr<woxObjectContainerParser> service);
    woxOverlayParser* getOverlayParser();
    void setOverlayParser(std::unique_ptr<woxOverlayParser> service);
    woxPSEGParser* getPSEGParser();
    void setPSEGParser(std::unique_ptr<woxPSEGParser> service);
    woxPageParser* getPageParser();
    void setPageParser(std::unique_ptr<woxPageParser> service);
    woxPresentationTextParser* getPresentationTextParser();
    void setPresentationTextParser(std::unique_ptr<woxPresentationTextParser> service);
    woxResGroupParser* getResGroupParser();
    void setResGroupParser(std::unique_ptr<woxResGroupParser> service);
    woxAFPDocumentIndexParser* getDocumentIndexParser();
    void setDocumentIndexParser(std::unique_ptr<woxAFPDocumentIndexParser> service);
    woxTiffParser* getTiffParser();
    void setTiffParser(std::unique_ptr<woxTiffParser> service);
    woxTripletParser* getTripletParser();
    void setTripletParser(std::unique_ptr<woxTripletParser> service);
    woxBarcodeParser* getBarcodeParser();
    void setBarcodeParser(std::unique_ptr<woxBarcodeParser> service);
    woxPageTextList* getPageTextList();
    void setPageTextList(std::unique_ptr<woxPageTextList> service);
    woxCODE128BarcodeImplementor* getCODE128BarcodeImplementor();
    void setCODE128BarcodeImplementor(std::unique_ptr<woxCODE128BarcodeImplementor> service);
    wox2DDataMatrixBarcodeImplementor* get2DDataMatrixBarcodeImplementor();
    void set2DDataMatrixBarcodeImplementor(std::unique_ptr<wox2DDataMatrixBarcodeImplementor> service);
    woxCODE39BarcodeImplementor* getCODE39BarcodeImplementor();
    void setCODE39BarcodeImplementor(std::unique_ptr<woxCODE39BarcodeImplementor> service);
    woxPDFDocumentParser* getPDFDocumentParser();
    void setPDFDocumentParser(std::unique_ptr<woxPDFDocumentParser> service);
    woxRASTERDocumentParser* getRASTERDocumentParser();
    void setRASTERDocumentParser(std::unique_ptr<woxRASTERDocumentParser> service);
    woxPageDefParser* getPageDefParser();
    void setPageDefParser(std::unique_ptr<woxPageDefParser> service);
    /// The OpenSSL handler unless another cipher has been set.
    woxPasswordCipher* getPasswordCipher();
    void setPasswordCipher(std::unique_ptr<woxPasswordCipher> service);

    /// The parser for the carriage control of the spool file type. Null when that section is not loaded or when
    /// mixed-mode data cannot have its carriage control.
    woxMMDDataParser* getMMDDocumentParser();
    void setMMDDocumentParser(std::unique_ptr<woxMMDDataParser> service);

    /// Only kept: null until the driver reads the section of the spool file type that the settings name.
    woxSpoolFileType* getSpoolFileType();
    void setSpoolFileType(std::unique_ptr<woxSpoolFileType> service);

    // These three are only kept: null until the AFP output sets them.
    wox::afp::Spool* getAFPLibResourceSpool();
    void setAFPLibResourceSpool(std::unique_ptr<wox::afp::Spool> service);
    wox::FileLogger* getAFPLibFileLogger();
    void setAFPLibFileLogger(std::unique_ptr<wox::FileLogger> service);
    wox::ConsoleLogger* getAFPLibConsoleLogger();
    void setAFPLibConsoleLogger(std::unique_ptr<wox::ConsoleLogger> service);

    /// The stream on the logical location of that name, ignoring case, which is created and registered on the first
    /// request. Null when the configuration has no such location.
    woxIOStream* getIOStream(const char* name);
    std::unique_ptr<woxIOStream> createIOStream(const char* name);
    void addIOStream(std::unique_ptr<woxIOStream> stream);
    void deleteIOStream(const char* name);

    /// The first registered representation with that unique id, ignoring case, or null.
    woxFontRepresentation* getFontRep(const char* uniqueId);
    void addFontRep(std::unique_ptr<woxFontRepresentation> representation);

    woxImageIdTable* getImageIdTable();

    /// The times of the run, in seconds since the epoch.
    int64_t getStartTime() const { return startTime_; }
    void setStartTime(int64_t time) { startTime_ = time; }
    int64_t getEndTime() const { return endTime_; }
    void setEndTime(int64_t time) { endTime_ = time; }

    /// True only the first time in the run that a code page is found to lack the character, so that the outputs warn
    /// of it once however often it occurs.
    bool isFirstMissingCharacter(std::string_view codePageName, char32_t character) {
        return missingCharacters_.emplace(codePageName, character).second;
    }
    /// True only the first time in the run that a font without a file of its own is drawn in a substitute, so that
    /// the console tells of it once for each font however much text it sets.
    bool isFirstSubstitutedFont(std::string_view fontName) { return substitutedFonts_.emplace(fontName).second; }

private:
    // These have a slot but no kind.
    static constexpr int kImageIdTableSlot = DS_OPENSSL_HANDLER + 1;
    static constexpr int kFileLoggerSlot = kImageIdTableSlot + 1;
    static constexpr int kConsoleLoggerSlot = kFileLoggerSlot + 1;
    static constexpr int kSpoolFileTypeSlot = kConsoleLoggerSlot + 1;

    static woxGlobalDSPool* create();
    woxGlobalDSPool();
    void clear(int slot);

    template <typename Service>
    Service* find(int slot) const {
        return static_cast<Service*>(slots_[slot].get());
    }

    template <typename Service>
    Service* store(int slot, std::unique_ptr<Service> service) {
        clear(slot);
        slots_[slot] = std::move(service);
        return find<Service>(slot);
    }

    template <typename Service>
    Service* findOrCreate(int slot) {
        return slots_[slot] ? find<Service>(slot) : store(slot, std::make_unique<Service>());
    }

    static inline woxGlobalDSPool* pmGlobalDSPool = nullptr;
    static inline bool bInstanceCreated = false;

    int64_t startTime_ = 0;
    int64_t endTime_ = 0;
    std::set<std::pair<std::string, char32_t>> missingCharacters_;
    std::set<std::string, std::less<>> substitutedFonts_;
    // Nothing here is shared: a shared_ptr is used because it can destroy a type that the pool never sees.
    std::vector<std::shared_ptr<woxIOStream>> ioStreams_;
    std::vector<std::shared_ptr<woxFontRepresentation>> fontRepresentations_;
    std::array<std::shared_ptr<void>, kSpoolFileTypeSlot + 1> slots_;
};

#define WOX_POOL_SETTER(Class, Name, slot)                            \
    void woxGlobalDSPool::set##Name(std::unique_ptr<Class> service) { \
        store(slot, std::move(service));                              \
    }                                                                 \
    static_assert(sizeof(Class) > 0)

#define WOX_POOL_SERVICE(Class, Name, slot) \
    Class* woxGlobalDSPool::get##Name() {   \
        return findOrCreate<Class>(slot);   \
    }                                       \
    WOX_POOL_SETTER(Class, Name, slot)

#define WOX_POOL_CONFIGURED_SERVICE(Class, Name, slot)                                             \
    Class* woxGlobalDSPool::get##Name() {                                                          \
        return slots_[slot] ? find<Class>(slot) : store(slot, std::make_unique<Class>(*getIni())); \
    }                                                                                              \
    WOX_POOL_SETTER(Class, Name, slot)

#define WOX_POOL_KEPT_SERVICE(Class, Name, slot) \
    Class* woxGlobalDSPool::get##Name() {        \
        return find<Class>(slot);                \
    }                                            \
    WOX_POOL_SETTER(Class, Name, slot)
