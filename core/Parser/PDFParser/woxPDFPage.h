#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Base/woxGeometry.h"
#include "core/DataStructures/Document/woxIPSPage.h"
#include "core/DataStructures/Document/woxRasterBlock.h"

class PDFDoc;
class woxAFPFont;
class woxAreaObject;
class woxBeginControlObject;
class woxColor;
class woxImageObject;
class woxIni;
class woxLineObject;
class woxLogStream;
class woxReferenceObject;
class woxTextObject;

/// One PDF font of a page at one size, with the model font that stands for it.
struct tagWOX_PDFFONT {
    /// 1 for the first font of the page, counting up in order of creation.
    int id = 0;
    std::string name;
    woxAFPFont* afpFont = nullptr;  ///< not owned
    float height = 0;
};

/// The page of PDF input.
///
/// It starts as an A4 page in points. The device that receives the PDF library's drawing names, sizes and fills it,
/// and registers every PDF font it meets together with the model font that stands for it. Before the page is written,
/// `bind` binds those fonts to their character sets and code pages, gives script texts their Unicode form and, for
/// coded output, decides which objects an output must rasterise and groups them into raster blocks.
///
/// The page does not own its PDF document, the model fonts or the objects its lists of skipped objects point to. It
/// reads the settings that it is made with, which must outlive it.
class woxPDFPage : public woxIPSPage {
public:
    using ObjectNode = woxNode<woxGraphicObject>;

    /// The three values are not used: every page starts as 595 x 842 at 72 units per inch.
    woxPDFPage(const woxIni& settings, int resolution, int width, int height);
    ~woxPDFPage() override;

    Type getSubType() const override { return Type::PDF; }

    /// The document the page comes from, for rendering it again. Not owned.
    PDFDoc* getPDFDocumentRef() const { return pdfDocumentRef_; }
    void setPDFDocumentRef(PDFDoc* document) { pdfDocumentRef_ = document; }
    /// Keeps what the document holds of this page for drawing it again, while the page lives.
    void holdLibraryPage(std::shared_ptr<void> lease) { libraryPage_ = std::move(lease); }
    /// Degrees.
    int getPageRotation() const { return pageRotation_; }
    void setPageRotation(int degrees) { pageRotation_ = degrees; }
    /// The page's own matrix, which the device fills at the start of the page.
    double* getDefaultCTM() { return defaultCTM_.data(); }
    const double* getDefaultCTM() const { return defaultCTM_.data(); }
    /// Accepts a matrix and keeps the page's own: the device writes through `getDefaultCTM`.
    void setDefaultCTM(const double* /*matrix*/) {}

    /// The corners of the union of the page's raster blocks; (0, 0) while it has none.
    _woxFloatPoint getMinRaster() const { return rasterArea_.min; }
    _woxFloatPoint getMaxRaster() const { return rasterArea_.max; }

    // ---- PDF fonts

    /// Registers a PDF font of the page; the name is the font's resource key.
    tagWOX_PDFFONT* createPDFFont(const char* name, float height, woxAFPFont* font);
    /// The font of that name (ignoring case) and exactly that height, or null.
    tagWOX_PDFFONT* getPDFFont(const char* name, float height) const;

    // ---- Binding

    void bind(const woxIni& settings) override;
    /// Never: each `bind` maps the script texts again, and binds whatever is not yet marked.
    bool isBounded() const override { return false; }
    bool isSFTextBounded() const { return false; }
    bool isGraphicObjectBounded() const { return isBound(BindStep::GraphicObjects); }
    bool isPageObjectBounded() const { return isBound(BindStep::PageObjects); }

    /// Binds the model fonts of the registered PDF fonts. Sets no mark while the page has no PDF font.
    void bindFontRes();
    /// Binds the font's physical file entries that are not yet bound to their character sets and code pages.
    void bindFont(woxAFPFont* font);
    /// The full file name of a coded font or character set (type Font) or code page (type CodePage) on the
    /// resource paths, or no text.
    static std::string getPhysicalName(const char* name, woxRes::ResType type);
    void printFontPhysicalNames() const;

    /// Gives the texts that scripts put below and above the content their Unicode form.
    void bindSFText();
    void bindSFText(ObjectList* objects);
    void bindTextWithFont(woxTextObject* text);
    void verifyASCIITextWithCodePage(woxTextObject* text);

    /// The raster analysis: marks what an output must rasterise and groups it into raster blocks, by the
    /// non-overlapping method.
    void bindObjects();
    /// Marks every object by the raster decision and gathers the boxes that the grouping starts from; a clip that
    /// is rasterised whole stands for its content. The number of boxes, or -1 when the page has no object list.
    int findBoundingBox();
    /// Groups the marked objects into the page's raster blocks: 1 in one walk in top-then-left order, 2 by growing
    /// each block until it holds everything that overlaps it, 3 in one walk in the order of the page's objects.
    /// Does nothing for any other method. Needs the marks and boxes of `findBoundingBox`.
    void findRasterBlocks(int method);

    /// Categories All and Content also drop the PDF fonts and the analysis' lists.
    void deleteObjects(_obj_category category) override;
    /// Only images need their positions fixed: every other object of PDF input is placed absolutely.
    void fixAbsolutePosition(woxCoordinateSystem& coordinates) override;

    // ---- The raster decision

    /// True when the page must be rendered as an image; false when its only object is an unflipped image (or a
    /// reference to one) of the page's size, which can stand for the page.
    bool assertToBeRasterized();
    /// Whether the page holds what page images drawn object by object cannot show: a clip that cuts into what it
    /// holds, a smooth shading, text that the outputs cannot write, or an image that only a rendering shows (a
    /// pattern fill, a colour key, a soft mask over what lies beneath, a mark seen through a soft mask). Needs the
    /// marks that the raster decision leaves on the objects.
    bool hasObjectsThatPageImagesCannotDraw() const;
    /// Notes that the page draws marks through a soft mask, which only a rendering shows.
    void noteSoftMaskedMarks() { softMaskedMarks_ = true; }
    bool hasSoftMaskedMarks() const { return softMaskedMarks_; }
    /// By the object's type. Sets nothing.
    bool hasTobeRasterized(woxGraphicObject* object);
    bool hasTextTobeRasterized(woxTextObject* text);
    /// Whether PDF output keeps a text that an image of the page draws as invisible text over that image, so that
    /// searching and copying still find its words: one in a font of the PDF whose glyphs have names and that is no
    /// Type 3 font.
    static bool isKeptOverPageImage(const woxTextObject& text);
    static bool hasLineTobeRasterized(woxLineObject* /*line*/) { return false; }
    bool hasAreaTobeRasterized(woxAreaObject* area);
    /// Whether the area's box reaches beyond the page by more than the page's own size.
    bool reachesFarBeyond(woxAreaObject& area) const;
    bool hasImageTobeRasterized(woxImageObject* image) const;
    /// A soft-masked image over an object that the raster analysis has already boxed.
    bool hasSoftMaskedImageTobeRasterized(woxGraphicObject* object);

    static bool isClipArea(woxGraphicObject* object);
    /// Decides the clip that begins at `*node` and moves `*node` to the clip's end marker.
    bool hasClipAreaTobeRasterized(ObjectNode** node);
    bool hasClipAreaTobeRasterized(const _BBox* content, woxBeginControlObject* clip);
    /// Marks every object of the clip that begins at `*node` and gives the union of their boxes, or nothing when
    /// one of them has no box. Moves `*node` to the clip's end marker, or to null at the end of the list.
    std::optional<_BBox> findClipObjectsBBox(ObjectNode** node);
    bool objectOutsideClipArea(woxBeginControlObject* clip, const _BBox* box);
    /// Where the clip is a rectangle along the page's axes, marks the objects from `first` up to `end` that reach
    /// beyond it, so that only they are rasterised and the rest of the clip's content stays as it is. False, marking
    /// nothing, for any other clip, whose content is rasterised whole.
    bool markObjectsReachingOut(ObjectNode* first, const ObjectNode* end, woxBeginControlObject& clip);
    /// Marks the objects inside a clip that reach beyond its rectangle, when `byBox`, or beyond a path that the
    /// outputs cannot clip to (the clip's own, when it is not a rectangle along the page's axes, and those of the
    /// clips it narrows), to be rasterised cut to its box.
    void markObjectsCutByClip(ObjectNode* first, const ObjectNode* end, woxBeginControlObject& clip, bool byBox);
    /// Whether a clip to the path cuts no more than its box does, with the page's tolerance at its corners: the path
    /// is one rectangle along the page's axes, or one whose corners are cut off within the tolerance. The answer
    /// that the clip's maker gave the path holds; else the path is measured.
    bool cutsAsItsBox(const woxAreaObject& path) const;
    /// Gives a clip's path, while its maker has it at hand, the answer of `cutsAsItsBox` where the page asks it of
    /// every clip: on the outputs other than PDF.
    void judgeClipPath(woxAreaObject& path) const;
    /// The content box cut to the clip path's box.
    std::optional<_BBox> getResizedClipBBox(const _BBox* content, woxBeginControlObject* clip) const;
    bool isSOCAColor(woxGraphicObject* object) const;
    /// The area of a smooth shading, whose region never has one colour whatever colour the area carries.
    static bool isShadingArea(const woxGraphicObject* object);

    /// Remembers an object that a growing raster block passed over. Ignores null.
    void addToSkipObjects(woxGraphicObject* object);
    /// Marks the remembered objects that lie inside the finished block, and forgets them all; a text that
    /// `keepsTextBeneathBlocks` keeps stays unmarked.
    void chkSkipObjects(_RBBox* block);
    /// Whether a text that a raster block reaches over, and that is not itself to be rasterised, stays text on the
    /// page beneath the block's image instead of going into it: where the output cannot keep it searchable over the
    /// image (PDF output can), so that a slanted watermark across a statement does not take its words.
    bool keepsTextBeneathBlocks() const;

    // ---- Diagnostics

    /// One line that describes the object, for every diagnostic of the page. Empty for a kind without one.
    std::string getObjectLogInfo(woxGraphicObject* object);
    /// Whether the page's log takes every line, those of each raster decision too.
    bool logsAll() const;

private:
    bool logsDevTest() const;
    bool hasImageTobeRasterized(woxReferenceObject* reference) const;
    bool hasType3TextTobeRasterized(const woxAFPFont& font) const;
    bool hasMappedTextTobeRasterized(woxTextObject& text, woxAFPFont& font) const;
    /// The same asked by the font's names, which the last font that asked keeps.
    bool hasMappedFontTobeRasterized(const woxAFPFont& font, int height) const;
    /// The answer of `hasMappedTextTobeRasterized` for text of the font, in decipoints high.
    static bool mappedTextAsksForRaster(const char* typeface, const char* family, bool bold, bool italic, int height);
    float clipTolerance() const;
    /// Whether anything the analysis writes to the log can reach it.
    bool logsAnything() const;
    void dropAnalysis();
    void logSortedBoxes();
    /// The walk of `findBoundingBox`; with `defersTexts`, an unmarked text waits for `measureDeferredBoxes`.
    void gatherAnalysisBoxes(bool defersTexts);
    /// Measures the texts whose boxes wait, and drops those that have none.
    void measureDeferredBoxes();

    /// An object of the raster analysis with a box of its own, which a block that starts from it widens.
    struct AnalysisBox {
        woxGraphicObject* object;
        _BBox box;
        /// The box is not measured yet.
        bool deferred = false;
    };

    const woxIni& settings_;
    bool softMaskedMarks_ = false;
    PDFDoc* pdfDocumentRef_ = nullptr;
    std::shared_ptr<void> libraryPage_;
    /// What is gathered while one raster block is evaluated; absent when not logging.
    std::optional<std::string> logText_;
    woxLogStream* logStream_ = nullptr;
    std::vector<std::unique_ptr<tagWOX_PDFFONT>> pdfFonts_;
    /// In the order of the page's objects.
    std::vector<AnalysisBox> analysisBoxes_;
    /// The colour that `isSOCAColor` last matched against the colour table, and the answer: a page's objects mostly
    /// share a few colours, and the match walks the whole table.
    struct SOCAAnswer {
        woxColor* const* table;
        woxColorSpace space;
        unsigned long color;
        bool soca;
    };
    mutable std::optional<SOCAAnswer> lastSOCAAnswer_;
    /// The font that `hasMappedTextTobeRasterized` last answered for, by what the mapping definition is asked of it,
    /// and the answer: a page's text runs mostly follow each other in one font, and the question is long to ask.
    struct MappedAnswer {
        std::optional<std::string> typeface;
        std::optional<std::string> family;
        bool bold;
        bool italic;
        int height;
        bool rasterized;
    };
    mutable std::optional<MappedAnswer> lastMappedAnswer_;
    /// The answers given for each font and height that asked since the page was read or last walked, found without
    /// comparing names: the fonts of a page neither change nor go while it is read, nor while it is walked.
    struct FontAnswer {
        const woxAFPFont* font;
        int height;
        bool rasterized;
    };
    mutable std::vector<FontAnswer> mappedAnswers_;
    /// The union of the raster blocks.
    _BBox rasterArea_{};
    /// Objects passed over while a raster block grows; not owned.
    std::unique_ptr<ObjectList> skipObjects_;
    std::array<double, 6> defaultCTM_{};
    int pageRotation_ = 0;
};
