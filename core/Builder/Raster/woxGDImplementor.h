#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Builder/Raster/woxRasterImplementor.h"
#include "core/DataStructures/Image/woxGDImageHandle.h"

struct _woxRGBQuad;
namespace de::tarn::ips {
class FontHeader;
}

/// The drawing back end on libgd and FreeType. Each page is drawn into one libgd image held in memory, with its
/// origin at the top left and y growing downwards; `finalizePage` copies it into the page bitmap: rows of whole bytes,
/// top row first, red, green, blue for true colour, else palette indexes with a palette of 256 entries.
///
/// Besides the raster visitor, the font library makes glyph images with `createImageHandle` and the page content
/// objects measure text with `getTextBoundingBox`; neither needs an instance.
class woxGDImplementor : public woxRasterImplementor {
public:
    woxGDImplementor(woxVisitor* parent, woxIni& settings, woxCoordinateSystem& coordinates);
    ~woxGDImplementor() override;

    /// Closes the faces of both FreeType font caches. They are read-only data of font files and are otherwise kept
    /// for the run, across back ends; a font file written anew drops its own faces (`wox_gdFontCacheForget`).
    static void releaseFontCache();

    bool isImgTypeSupported(unsigned long outputFormat) override;
    int saveAsBuf(unsigned long outputFormat, unsigned char** buffer, unsigned long* length) override;
    int saveAsFile(unsigned long outputFormat) override;
    int resize(int width, int height) override;
    void initializeDoc() override { pageNumber_ = 0; }
    void finalizeDoc() override {}
    void initializePage(long width, long height, long unitBase, long resolution, woxColorSpace bgSpace,
                        unsigned long bgColour, int colourDepth, bool trueColour, int rotation,
                        int pageNumber) override;
    void finalizePage() override;
    void unlinkPageObjects() override;
    void deletePageObjects() override;
    void setCoordinateSystemAxisOrigin(woxCoordinateSystem* system) override;

    int writeTextUsingRasterFont(woxTextObject* text, long colour, float x, float y, float width, float height,
                                 int glyphX, int glyphY, int glyphWidth, int glyphHeight, bool mirrored, bool backwards,
                                 const GlyphLean& lean, woxFontRepresentation* representation,
                                 long* outColour) override;
    float writeText(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record, const char* codes, int count,
                    int spaceCode, long* outColour, bool useFontEncoding) override;
    float writeText(woxTextObject* text, woxAFPFont* font, int resolution, long* outColour) override;
    float writeText(woxTextObject* text, woxAFPFont* font, long* outColour) override;
    float writeGIDText(woxTextObject* text, woxAFPFont* font, int resolution, long* outColour);
    float writeGIDUnicodeText(woxTextObject* text, woxAFPFont* font, int resolution, long* outColour);

    void writeRectangle(_woxFloatPoint p1, _woxFloatPoint p2, woxColorSpace space, unsigned long colour,
                        bool fill) override;
    void writeLine(_woxFloatPoint p1, _woxFloatPoint p2, woxColorSpace space, unsigned long colour, long* outColour,
                   float width, LineType type, const int* dashes, int dashCount) override;
    void writeImage(woxColorSpace space, unsigned long colour, float width, float height, float x, float y,
                    woxImageObject* image, int transparentIndex, ColorMixType mix, unsigned char mapping) override;
    void writeImage(const unsigned char* data, float dataWidth, float dataHeight, woxColorSpace space,
                    unsigned long colour, float width, float height, float x, float y, woxContainerObject* container,
                    int transparentIndex, ColorMixType mix, unsigned char mapping) override;
    void writeImage(const _woxImgDIB* dib, float x, float y) override;
    void writeImage(const unsigned char*, float, float, woxColorSpace, unsigned long, float, float, float, float,
                    woxCell*, int, ColorMixType) override {}
    void writeImage(const unsigned char*, float, float, woxColorSpace, unsigned long, float, float, float, float,
                    unsigned short, woxImageObject*, _TrimCelltag*, int, ColorMixType) override {}
    void writeMarker(woxColorSpace space, unsigned long colour, unsigned char markerType, _woxFloatPoint centre,
                     float width, float height, long* outColour) override;
    void writeFullArc(woxColorSpace space, unsigned long colour, LineType type, _woxFloatPoint p1, _woxFloatPoint p2,
                      _woxFloatPoint p3, float multiplier, float width, long* outColour, const int* dashes,
                      int dashCount) override;
    void writePartialArc(woxColorSpace space, unsigned long colour, LineType type, _woxFloatPoint p1, _woxFloatPoint p2,
                         _woxFloatPoint p3, float start, float end, float multiplier, float width, long* outColour,
                         const int* dashes, int dashCount) override;
    void writeBezier(woxColorSpace space, unsigned long colour, _woxFloatPoint p0, _woxFloatPoint p1, _woxFloatPoint p2,
                     _woxFloatPoint p3, int steps, float width, LineType type, const int* dashes, int dashCount,
                     long* outColour) override;
    void writeFillet(unsigned long, _woxFloatPoint*, int, float, LineType, const int*, int) override {}
    void writeBox(woxColorSpace space, unsigned long colour, _woxFloatPoint p1, _woxFloatPoint p2, float width,
                  LineType type, float cornerX, float cornerY, bool rounded, long* outColour, const int* dashes,
                  int dashCount) override;
    void fillPath(std::span<const std::vector<_woxFloatPoint>> figures, bool evenOdd, PatternSymbolType pattern,
                  woxColorSpace space, unsigned long colour, long* outColour) override;
    void strokePath(std::span<const _woxFloatPoint> points, bool closed, woxColorSpace space, unsigned long colour,
                    float width, std::span<const float> dashes, float phase, long* outColour) override;
    void writeWaterMark(long, long) override {}

    int setFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record) override;
    int getTextWidth(const char*, int) override { return 0; }
    int getTextHeight(const char*, int) override { return 0; }
    int setOutlineFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record) override;
    int setFont(const char* fontFile) override;
    void trimImage(int x, int y, int width, int height) override;
    const char* writeFTBitmap(float x, float y, woxColorSpace space, unsigned long colour,
                              const FT_Bitmap* bitmap) override;

    int setExternalFont(woxTextObject* text, woxAFPFont* font, tagCODEPAGE_USEDCHAR* record);
    int setDefaultFontObject(const char* name);
    const char* getCurrentFontFile() const { return currentFontFile_.c_str(); }

    /// How a text is measured: at a resolution in dots per inch, into a box of so many units to the inch.
    struct TextMeasuring {
        int resolution = 0;
        int unitsPerInch = 0;
        /// Whether the development log tells what the measuring fell back on.
        bool devTest = false;
    };
    /// Measures without drawing; the box holds lower left, lower right, upper right and upper left. 1 or -1.
    static int getTextBoundingBox(woxAFPFont* font, const char* text, const unsigned int* codes, int count,
                                  double angle, const char* fontFile, float size, float* box, const char* encoding,
                                  bool customEncoding, const TextMeasuring& measuring);

    /// Colour of the packed value in the image: resolved, or allocated when `allocate`. CMYK is converted first.
    static int createGDColor(gdImageStruct* image, woxColorSpace space, unsigned long colour, bool allocate);
    /// Packed RGB of a colour of the image.
    static unsigned long fetchColorValueFromGDImage(gdImageStruct* image, int colour);
    static woxGDImagePtr createImageWithColorTable(int width, int height, int bitsPerPixel, int colourCount,
                                                   const _woxRGBQuad* colours, bool trueColour);
    /// Never reads past `length`; rows that are missing stay white. Null without data. With a `reduction` above 1 the
    /// image keeps one pixel of each block of that many across and down of the data's `width` by `height`: the middle
    /// one.
    static std::unique_ptr<woxGDImageHandle> createImageHandle(int width, int height, int bitsPerPixel, int colourCount,
                                                               const _woxRGBQuad* colours, const unsigned char* data,
                                                               unsigned long length, int transparentIndex,
                                                               bool trueColour, int reduction = 1);
    /// A new image of the cell turned by a right angle, or null.
    static woxGDImagePtr rotateImage(gdImageStruct* source, int x, int y, int width, int height, unsigned short angle);

    gdImageStruct* getPageImage() const { return image_.get(); }
    /// White text on a dithered page is edged in black on every pixel beside it that holds a shade, so that its
    /// letters stay whole and readable among the dots of the dither.
    void beginText(const woxTextObject& text) override;
    void endText() override;
    int setLinePattern(int colour, LineType type, const int* dashes, int dashCount);
    void drawImage(gdImageStruct* source, float width, float height, float x, float y, unsigned short angle);
    void writeArc(woxColorSpace space, unsigned long colour, LineType type, _woxFloatPoint p1, _woxFloatPoint p2,
                  _woxFloatPoint p3, float start, float end, float multiplier, float width, long* outColour,
                  const int* dashes, int dashCount);
    _woxFloatPoint mapPoint(_woxFloatPoint p) const { return {p.x * scale_, p.y * scale_}; }
    float mapValue(float value) const;
    /// Writes a bitmap as a Windows BMP file, bottom row first and rows padded to 4 bytes.
    static void savePageAsBMP(const char* path, const _woxImgDIB* dib);

private:
    /// The page's colour of a packed value, resolved as `createGDColor` does. A palette page whose palette is full
    /// and lacks the colour turns true colour first, so that it is not drawn in the nearest colour it holds.
    int pageColour(woxColorSpace space, unsigned long colour) const;
    /// Turns a palette page of a colour output into a true-colour page with the same pixels. Where a palette page
    /// takes more colours than its palette holds (a gradient, a photograph), libgd would draw every colour beyond
    /// the 256th in the nearest one the palette has.
    void holdAllColours() const;
    /// Whether drawing the image on a palette page of colour output could take more colours than its palette has
    /// room for.
    bool outgrowsPalette(const gdImageStruct& source) const;
    /// How many pixels across and down of an image of `width` by `height` that is drawn `drawnWidth` by
    /// `drawnHeight` one pixel of its copy keeps: 1, or for a large image more, as many as the page shows no fewer
    /// of.
    int reductionOf(int width, int height, float drawnWidth, float drawnHeight) const;
    /// The colour of a stroke `pixels` wide, as `lineInkOf` decides it.
    int resolveStrokeColour(woxColorSpace space, unsigned long colour, double pixels) const;
    void createImage(woxColorSpace bgSpace, unsigned long bgColour, int colourDepth, bool trueColour);
    /// Whether the current font file has no glyph for the code in its own encoding.
    bool lacksGlyph(uint8_t code);
    woxImgDIBPtr makePageBitmap() const;
    int resolveTextColour(const woxTextObject& text) const;
    /// How the glyphs of one text are drawn.
    struct TextStyle {
        int colour = 0;  ///< negative without anti-aliasing
        double size = 0;
        double angle = 0;
        int hinting = 0;
        int resolution = 0;  ///< dots per inch of the drawing
        bool mirrored = false;
        double stretch = 1;  ///< of the glyphs along the baseline
        double slant = 0;    ///< of the glyphs' up along the baseline, in radians
    };
    TextStyle styleOf(const woxTextObject& text, const woxAFPFont* font, int resolution) const;
    /// Page units to a unit of the font's character metrics.
    double metricScaleOf(const woxAFPFont& font) const;
    /// Draws one code of a text at the pen, a byte in the font's own encoding or a Unicode character; the width of
    /// what was drawn, in pixels.
    int drawCode(const woxTextObject& text, const TextStyle& style, char32_t code, bool useFontEncoding, double x,
                 double y);
    /// The glyphs of a text, by their ids in the font or by their characters, with the codes they were read as.
    struct GlyphRun {
        std::span<const uint16_t> glyphs;
        std::span<const uint16_t> codes;
        std::span<const int> unicode;
        bool byIds = true;
        bool unicodeSpaces = false;  ///< a character 32 moves by the text's variable space increment
    };
    /// Draws glyph by glyph where the spacing of the text or the widths of the font ask for it, else as one string.
    float drawGlyphs(woxTextObject& text, woxAFPFont& font, int resolution, const GlyphRun& run, long* outColour);
    /// Draws glyph by glyph from `start`, each placed by the text's spacing or by the font's widths where it has
    /// them; the width of the whole, in pixels.
    double drawEachGlyph(woxTextObject& text, const GlyphRun& run, const TextStyle& style, _woxFloatPoint start,
                         const de::tarn::ips::FontHeader* widths);
    /// Draws the glyphs as one string at the pen; their advance, in pixels, where it is `measured`, else 0.
    double drawGlyphValues(const GlyphRun& run, const TextStyle& style, std::span<const uint16_t> values, double x,
                           double y, bool measured = true);
    void reportColour(long* outColour, int colour) const;
    /// Replaces the page image by a fresh one of its kind; false when none could be made.
    woxGDImagePtr newImageLike(int width, int height) const;

    /// The lightness of the pixels of the rows or columns that a white text may cover, before it is drawn.
    struct PageArea {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> lightness;
        int white = 0, black = 0;  ///< of the page
    };
    std::optional<PageArea> beforeText_;

    /// Destroys a page image. The rows of a palette page image are those of `rows_`, the bitmap that the page becomes,
    /// and libgd's own rows wait here until they are given back to it. Like the pixels, both change under the drawing
    /// calls that are const.
    struct PageImageDeleter {
        mutable std::vector<unsigned char*> ownRows;
        void operator()(gdImageStruct* image) const;
    };
    using PageImagePtr = std::unique_ptr<gdImageStruct, PageImageDeleter>;
    /// Has the palette page image draw into the rows of a bitmap of its size, so that no copy makes the page bitmap.
    void drawIntoPageBitmap();
    /// Gives the page image its own rows again, holding what was drawn, and drops the bitmap.
    void stopDrawingIntoPageBitmap() const;
    void replacePageImage(woxGDImagePtr image);
    /// Ends the page image. One that drew only into the page bitmap waits in `spare_`, with its own rows again, for
    /// the next page of its size: libgd clears the rows of every image that it makes.
    void releasePageImage();
    /// The waiting page image of this size, made again as libgd made it, or none.
    PageImagePtr takeSparePageImage(int width, int height);
    /// The page bitmap of a page image drawn into its rows, or a copy of the page image.
    woxImgDIBPtr takePageBitmap();
    std::vector<_woxRGBQuad> paletteOfPage() const;

    PageImagePtr image_;
    PageImagePtr spare_;
    /// The state of the last palette page image that libgd made, as libgd made it.
    std::unique_ptr<gdImageStruct> madeAs_;
    mutable woxImgDIBPtr rows_;
    int black_ = 0;
    int white_ = 0;
    float scale_ = 0;
    std::string currentFontFile_;
    /// Of each font file drawn in its own encoding: the codes looked up, and those that lead to no glyph.
    struct LookedUpCodes {
        std::bitset<256> lookedUp, lacking;
    };
    std::unordered_map<std::string, LookedUpCodes> lookedUpCodes_;
};
