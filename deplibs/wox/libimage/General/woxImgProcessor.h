#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libimage/General/woxImgBandData.h"
#include "deplibs/wox/libimage/General/woxImgDIB.h"
#include "deplibs/wox/libimage/General/woxImgEnums.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgParams.h"

class woxImgDecoder;
class woxImgEncoder;
class woxImgIOStream;
class woxImgLogger;
struct _til_exif;

/// An encoded image. When a choice among encodings had no candidate, `data` is empty and `type` is None.
struct woxImgEncoding {
    WOXIMG_ENCODETYPE type = WOXIMG_ENCODETYPE::None;
    woxBytes data;
    std::optional<_woxImgInfo> info;
    bool fromSource = false;  ///< the opened image's own encoded data, passed on unchanged
};

/// The facade of the image library. An object stands for one opened image, or for one output stream that receives
/// pages; the static members hold the library's settings. Nothing here is thread-safe.
///
/// The host calls `initializeLibrary`, then the setters, uses any number of processors, and ends with
/// `finalizeLibrary`.
///
/// Plain pointers and spans that a processor hands out are its decoder's: they last until the page, segment or tile
/// changes, or the processor dies. Values and smart pointers are the caller's. Failures are thrown as
/// `woxImgException*`; an operation on the opened image raises TIL024 when there is none, unless it says otherwise.
class woxImgProcessor {
public:
    // The library

    static void initializeLibrary();
    static void finalizeLibrary();
    /// Forgets what a broken-off run has left in the codecs.
    static void resetStaticVariables();

    /// The logger stays the host's.
    static void setLogger(woxImgLogger* logger) { pmLogger = logger; }
    static woxImgLogger* getLogger() { return pmLogger; }
    static void setExceptionLogLevel(WOXIMG_EXCEP_LOGLEVEL level);
    static WOXIMG_EXCEP_LOGLEVEL getExceptionLogLevel();

    /// A path that is no writable directory selects the system's temporary directory.
    static void setTempPath(const char* path);
    /// Ends in "/"; null when there is none.
    static const char* getTempPath();

    // Document texts for the processors built from now on. Null changes nothing; an empty text selects the default.
    static void setCopyright(const char* text);
    static void setProducer(const char* text);
    static void setCreator(const char* text);
    static void setKeywords(const char* text);
    static void setTitle(const char* text);
    static void setSubject(const char* text);
    static void setAuthor(const char* text);
    static const char* getCopyright();
    static const char* getProducer();
    static const char* getCreator();
    static const char* getKeywords();
    static const char* getTitle();
    static const char* getSubject();
    static const char* getAuthor();

    /// The resolutions that input images may have. The array stays the host's.
    static void setInputResolutionsRef(const int* resolutions) { piInputResolutionsRef = resolutions; }
    static const int* getInputResolutionsRef() { return piInputResolutionsRef; }
    static void setInputResolutionsCount(int count) { iInputResolutionsCount = count; }
    static int getInputResolutionsCount() { return iInputResolutionsCount; }
    /// Both of them together; empty when either is missing.
    static std::span<const int> getInputResolutions();

    /// For images that state no resolution.
    static void setDefaultInputImageResolution(float dpi) { fDefaultInputImgRes = dpi; }
    static float getDefaultInputImageResolution() { return fDefaultInputImgRes; }
    /// Building a processor sets this back to Memory.
    static void setMemUsage(WOXIMG_MEM_USAGE usage) { memUsage = usage; }
    static WOXIMG_MEM_USAGE getMemUsage() { return memUsage; }
    static void setGetWidthFromData(bool measure) { bGetWidthFromData = measure; }
    static bool isGetWidthFromData() { return bGetWidthFromData; }
    /// Told the decoder's warning whenever decoding errors are ignored and a picture keeps only the rows before its
    /// data fails: the rest of the picture is lost. Null tells no one.
    using PartialImageHandler = void (*)(const char* warning);
    static void setPartialImageHandler(PartialImageHandler handler) { partialImageHandler = handler; }
    static PartialImageHandler getPartialImageHandler() { return partialImageHandler; }
    /// Told a decoder's warning of a picture that it drew whole although its description could not all be read. Null
    /// leaves it to the log.
    using RepairedImageHandler = void (*)(const char* warning);
    static void setRepairedImageHandler(RepairedImageHandler handler) { repairedImageHandler = handler; }
    static RepairedImageHandler getRepairedImageHandler() { return repairedImageHandler; }

    static const char* getVersion();
    static const char* getVersionNr();
    static std::string getSubComponentList();
    static const char* getImageTypeName(WOXIMG_IMGTYPE type);
    static const char* getCompressionName(WOXIMG_COMPRESSION compression);
    static const char* toString() { return ""; }

    // Construction. Data in memory is not copied and must outlive the processor; so must an output stream.

    woxImgProcessor();
    explicit woxImgProcessor(const char* file);
    woxImgProcessor(WOXIMG_IMGTYPE type, const char* file);
    explicit woxImgProcessor(woxByteSpan data);
    woxImgProcessor(WOXIMG_IMGTYPE type, woxByteSpan data);
    /// Data without a header of its own, described by `info`.
    woxImgProcessor(const _woxImgInfo* info, woxByteSpan data, woxImgPaletteSpan palette = {});
    woxImgProcessor(woxImgIOStream* stream, WOXIMG_ENCODETYPE type);
    /// These two always raise TIL026.
    explicit woxImgProcessor(int fileDescriptor);
    explicit woxImgProcessor(const woxImgProcessor* other);

    woxImgProcessor(const woxImgProcessor&) = delete;
    woxImgProcessor& operator=(const woxImgProcessor&) = delete;
    ~woxImgProcessor();

    /// Unknown unless the constructor detected the type.
    WOXIMG_IMGTYPE getType() const { return imageType_; }
    void setName(const char* name) { name_ = name; }
    const char* getName() const { return name_.get(); }

    // Parameters. A processor's own set starts from the defaults, not from the library-wide set.

    void setParameter(WOXIMG_PARAM id, unsigned char value);
    void setParameter(WOXIMG_PARAM id, int value);
    void setParameter(WOXIMG_PARAM id, float value);
    void setParameter(WOXIMG_PARAM id, unsigned long value);
    void setParameter(WOXIMG_PARAM id, void* value);
    /// Null changes nothing.
    void setParameter(WOXIMG_PARAM id, const char* value);
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void setParameter(WOXIMG_PARAM id, Enum value) { setParameter(id, static_cast<int>(value)); }

    unsigned char getParameterAsByte(WOXIMG_PARAM id) const { return parameters_[id].asByte(); }
    int getParameterAsInt(WOXIMG_PARAM id) const { return parameters_[id].asInt(); }
    long getParameterAsLong(WOXIMG_PARAM id) const { return parameters_[id].asLong(); }
    float getParameterAsFloat(WOXIMG_PARAM id) const { return parameters_[id].asFloat(); }
    void* getParameterAsVoidPointer(WOXIMG_PARAM id) const { return parameters_[id].asPointer(); }
    const char* getParameterAsString(WOXIMG_PARAM id) const { return parameters_[id].asText(); }
    const woxImgParams& getParameters() const { return parameters_; }

    static void setGlobalParameter(WOXIMG_PARAM id, unsigned char value);
    static void setGlobalParameter(WOXIMG_PARAM id, int value);
    static void setGlobalParameter(WOXIMG_PARAM id, float value);
    static void setGlobalParameter(WOXIMG_PARAM id, unsigned long value);
    static void setGlobalParameter(WOXIMG_PARAM id, void* value);
    /// Null stores the empty text.
    static void setGlobalParameter(WOXIMG_PARAM id, const char* value);

    static unsigned char getGlobalParameterAsByte(WOXIMG_PARAM id) { return globalParameters[id].asByte(); }
    static int getGlobalParameterAsInt(WOXIMG_PARAM id) { return globalParameters[id].asInt(); }
    static long getGlobalParameterAsLong(WOXIMG_PARAM id) { return globalParameters[id].asLong(); }
    static float getGlobalParameterAsFloat(WOXIMG_PARAM id) { return globalParameters[id].asFloat(); }
    static void* getGlobalParameterAsVoidPointer(WOXIMG_PARAM id) { return globalParameters[id].asPointer(); }
    static const char* getGlobalParameterAsString(WOXIMG_PARAM id) { return globalParameters[id].asText(); }

    // Decoding

    /// A type without a decoder raises TIL009.
    void createDecoder(WOXIMG_IMGTYPE type, const char* file);
    void createDecoder(WOXIMG_IMGTYPE type, woxByteSpan data);
    void createDecoder(const _woxImgInfo& info, woxByteSpan data, woxImgPaletteSpan palette);
    void setDecoder(std::unique_ptr<woxImgDecoder> decoder);
    woxImgDecoder* getDecoder() const { return decoder_.get(); }

    _woxImgInfo* getInfo();
    void decode();
    /// Decodes on the first request.
    _woxImgDIB* getDIBData();
    unsigned long getDIBDataLength();
    /// The data as it is compressed in the source.
    woxBytes getEncodedData();
    _woxImgBandData getEncodedBandData();
    /// `row` holds the decoder's scan-line size.
    woxImgRowStatus readNextLine(std::span<uint8_t> row);
    woxImgPaletteSpan getColorTable();
    /// The width measured from the compressed data; 0 without an image.
    int getWidthFromData();

    // Pages are counted from 0, by two separate cursors. `readFirst` and `readNext` select the page they move to.
    // `readPage`, `skipPage` and `readTilePage` move the other, which `hasMorePages` tests and `readPageInfo` selects.

    int getPageCount();
    void setPageNumber(int page);
    int getPageNumber() const { return pageNumber_; }
    /// Both give false when no page is left.
    bool readFirst();
    bool readNext();
    bool hasMorePages();
    _woxImgInfo* readPageInfo();
    _woxImgInfo* readPageInfo(int page);
    void readPage(woxBytes& encodedData);
    void readPage(_woxImgBandData& bands);
    void readPage(_woxImgDIB*& dib);
    /// Hands the decoded page over: the processor keeps no copy of it, so reading the page again decodes it anew.
    void readPage(woxImgDIBPtr& dib);
    void skipPage(int count) { nextPage_ += count; }

    void readTilePage(woxBytes& encodedData, int tile, int nextPage);
    void readTilePage(_woxImgDIB*& dib, int tile, int nextPage);
    woxBytes getEncodedTileData(int tile);
    _woxImgDIB* getDIBDataForTileImage(int tile);
    void decodeTileImage(int tile);

    // Without an image there are no segments.
    int getSegmentCount();
    bool hasMoreSegments();
    void readNextSegment();

    bool hasMask();
    _woxImgInfo* getMaskInfo();
    woxBytes getEncodedMaskData();
    _woxImgDIB* getMaskDIBData();

    /// Null when the JPEG data has no EXIF block.
    static std::unique_ptr<_til_exif> readEXIF(woxByteSpan data);
    static std::unique_ptr<_til_exif> readEXIF(const char* file);
    static WOXIMG_IMGTYPE getFormat(const char* file);

    // Writing to the output stream: for each page `pageInitialize`, `encode` or `addEncodedPageData`, `pageFinalize`;
    // then `finalize`. The description must last as long as the encoder works on it. Without an encoder nothing
    // happens.

    /// A type that cannot be written this way raises TIL009.
    void createEncoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream);
    void initialize(const _woxImgInfo* info);
    void pageInitialize(const _woxImgInfo* info);
    void encode(const _woxImgDIB* dib);
    /// The same of a bitmap that is not needed afterwards: where it is written as its indexes under their grey levels,
    /// it takes those as its palette rather than being copied.
    void encodeInPlace(_woxImgDIB& dib);
    /// Header, palette and rows in one block.
    void encode(woxByteSpan packedDIB);
    void encode(woxImgDecoder* decoder);
    void addEncodedPageData(const _woxImgInfo* info, woxByteSpan data);
    void pageFinalize();
    void finalize();

    // Encoding in one call, to a file or to memory: the opened image, or a given bitmap, for which none need be open.

    void encode(const char* file, WOXIMG_ENCODETYPE type);
    woxBytes encode(WOXIMG_ENCODETYPE type);
    /// Also describes the result, unless the data went from IOCA planes or to IOCA without a bitmap between.
    woxBytes encode(std::optional<_woxImgInfo>& info, WOXIMG_ENCODETYPE type);
    void encode(const char* file, const _woxImgDIB* dib, WOXIMG_ENCODETYPE type);
    woxBytes encode(const _woxImgDIB* dib, WOXIMG_ENCODETYPE type);
    /// The smallest of the encodings that suit the image, the earlier on a tie. Repeated entries are overwritten with
    /// None. The data of TiffLzw is bare, and so is that of a type whose compression the source has already.
    woxImgEncoding encode(std::span<WOXIMG_ENCODETYPE> types,
                          WOXIMG_BEST_COMP_ALG_FACTOR factor = WOXIMG_BEST_COMP_ALG_FACTOR::Size);

    static bool isEncodingCompatible(WOXIMG_ENCODETYPE type, int bitsPerPixel);
    static WOXIMG_COMPRESSION getCompression(WOXIMG_ENCODETYPE type);
    /// A copy that is resized, flipped and turned grey as the parameters ask; null when `dib` is to be used as it is.
    woxImgDIBPtr doPreprocess(const _woxImgDIB* dib, WOXIMG_ENCODETYPE type);
    /// Asks the decoder to expand palettes when the type cannot hold one.
    void chkAddParameters(WOXIMG_ENCODETYPE type);

    // Ways round decoding and encoding again. True means that the image has been written.

    void chkAndProcessAFPOly(WOXIMG_ENCODETYPE type, const char* file);
    bool chkAndProcessIOCA(WOXIMG_ENCODETYPE type, woxImgIOStream* stream);
    bool chkAndProcessIOCAPlaneImages(WOXIMG_ENCODETYPE type, woxImgIOStream* stream);
    bool chkAndProcessCMYKIOCA(WOXIMG_ENCODETYPE type, woxImgIOStream* stream);
    bool chkAndProcessRGBIOCA(WOXIMG_ENCODETYPE type, woxImgIOStream* stream);

    // Transforms. A null bitmap gives null.

    woxImgDIBPtr convertToGrayscale();
    static woxImgDIBPtr convertToGrayscale(const _woxImgDIB* dib, const woxImgParams* parameters);
    /// The corners are included, and counted in the order of the stored rows.
    static woxImgDIBPtr crop(const _woxImgDIB* dib, long left, long top, long right, long bottom);
    static void transparentMix(_woxImgDIB* dib, const _woxImgDIB* mask, unsigned long color);
    woxImgDIBPtr rotateDIB(const _woxImgDIB* dib, WOXIMG_ROTATION rotation, WOXIMG_IPM filter);
    /// Rotates the opened image, whatever the name.
    woxImgDIBPtr rotateFile(const char* name, WOXIMG_ROTATION rotation, WOXIMG_IPM filter);
    /// In place, as the parameter FlipImage asks. Negative on failure.
    int flip(_woxImgDIB* dib);
    /// Null unless the opened image can be reduced to that depth.
    woxImgDIBPtr bitDemote(int bitsPerPixel, WOXIMG_DITHER method);
    woxImgDIBPtr resize(const char* name, int width, int height);
    static woxImgDIBPtr resize(const char* name, const _woxImgDIB* dib, int width, int height, WOXIMG_IPM filter);
    static woxImgDIBPtr threshold(const _woxImgDIB* dib, uint8_t level);
    static woxImgDIBPtr adaptiveThreshold(const _woxImgDIB* dib);
    /// These two always raise TIL026.
    void rotate(WOXIMG_ROTATION rotation, WOXIMG_IPM filter);
    void bitPromote(int bitsPerPixel);

    static constexpr int kNoColorLimit = -1;
    enum ColorCountFailure : int { kInvalidLimit = -3, kNoDecoder = -4, kUnsupportedDepth = -6 };

    /// Counts the distinct pixel values row by row until `limit` is reached, which the last row may overshoot.
    /// A negative result is a ColorCountFailure.
    int getUniqueColorsCount(int limit);

private:
    static constexpr const char* kClass = "woxImgProcessor";

    static void initAttributes();
    static void requireFileName(const char* file);
    void openFile(WOXIMG_IMGTYPE type, const char* file);
    void openMemory(WOXIMG_IMGTYPE type, woxByteSpan data);
    void adoptOpenedImage();
    woxImgDecoder& requireDecoder() const;
    _woxImgDIB* decodedBitmap();
    void selectPage(int page);

    void encodePage(const _woxImgDIB* dib);
    bool wantsGrayConversion(WOXIMG_ENCODETYPE type, const _woxImgDIB& dib) const;
    static constexpr uint64_t kNoSizeLimit = UINT64_MAX;

    /// A result that would take `sizeLimit` bytes or more comes back as nothing: type None and no data.
    woxImgEncoding encodeToMemory(WOXIMG_ENCODETYPE type, uint64_t sizeLimit = kNoSizeLimit);
    std::optional<_woxImgInfo> encodeOpenedImage(WOXIMG_ENCODETYPE type, woxImgIOStream& stream);
    _woxImgInfo encodeBitmap(const _woxImgDIB* dib, WOXIMG_ENCODETYPE type, woxImgIOStream& stream);
    void encodeFromDecoder(WOXIMG_ENCODETYPE type, woxImgIOStream* stream);

    // The search for the smallest encoding. An encoding that cannot win may be given up once it is known to reach
    // the size of one that beats it: the best so far, or the source's own data further down the list.

    /// The first entry of a search list that would keep the source's own data, with that data.
    struct KeptSource {
        size_t index;
        woxBytes data;
        uint64_t size;
    };
    std::optional<KeptSource> findKeptSource(std::span<const WOXIMG_ENCODETYPE> types,
                                             WOXIMG_COMPRESSION sourceCompression, int decodedDepth);
    /// The size from which the entry at `index` loses.
    static uint64_t sizeLimit(const woxImgEncoding& best, const std::optional<KeptSource>& kept, size_t index);
    /// Nothing when the encoding was given up.
    std::optional<woxImgEncoding> encodeCandidate(WOXIMG_ENCODETYPE type, uint64_t sizeLimit);
    /// Whether the Group 3 coding of the decoded bitmap would be given up at `sizeLimit`, told by the run bits that
    /// the decoder counted, which are at most what the encoder would count; false tells nothing.
    bool group3ReachesLimit(uint64_t sizeLimit) const;
    woxImgEncoding sourceAsCandidate(WOXIMG_ENCODETYPE type, const _woxImgInfo& decoded, woxBytes data);
    bool canKeepSourceData(int decodedDepth);
    bool wantsResize() const;
    bool wantsFlip() const;

    static inline bool bLibraryInitialized = false;
    static inline woxImgLogger* pmLogger = nullptr;
    static inline const int* piInputResolutionsRef = nullptr;
    static inline int iInputResolutionsCount = -1;
    static inline float fDefaultInputImgRes = 300.0F;
    static inline bool bGetWidthFromData = true;
    static inline PartialImageHandler partialImageHandler = nullptr;
    static inline RepairedImageHandler repairedImageHandler = nullptr;
    static inline WOXIMG_MEM_USAGE memUsage = WOXIMG_MEM_USAGE::Memory;
    static woxImgParams globalParameters;

    woxImgParams parameters_ = woxImgParams::defaults();
    std::unique_ptr<woxImgDecoder> decoder_;
    std::unique_ptr<woxImgEncoder> encoder_;
    WOXIMG_IMGTYPE imageType_ = WOXIMG_IMGTYPE::Unknown;
    int pageNumber_ = 0;
    int pagesLeft_ = 0;
    int nextPage_ = 0;
    woxNullableText name_;
};
