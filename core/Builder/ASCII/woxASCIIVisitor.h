#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Builder/ASCII/woxTextGrid.h"
#include "core/Builder/woxContainerFontAdvances.h"
#include "core/Builder/woxPassiveVisitor.h"
#include "core/Builder/woxWordSpacing.h"
#include "deplibs/wox/common/woxPendingFile.h"

/// Writes pages as plain text: the runs are dropped into a grid of cells the size of the page's smallest font.
/// Nothing else leaves a trace. An output file that is not completed is removed.
///
/// In the information mode ("-iASCII") it writes no text. It lays each document out in ever coarser grids until two
/// runs meet, and prints the values that it suggests for "MaxCols" and "MaxRows".
class woxASCIIVisitor final : public woxPassiveVisitor {
public:
    woxASCIIVisitor(woxIni& settings, woxOutputCounts& counts);
    ~woxASCIIVisitor() override;

    bool isInitialized() override { return initialized_; }
    /// Raises E098 when the file cannot be opened. A write that fails later raises E075.
    int initializeDoc(woxDocument* document) override;
    void initializePage(woxPage* page) override;
    void setCoordinateSystemAxisOrigin() override;
    void finalizePage() override;
    void finalizeDoc() override;
    void cleanup() override;

    int writeTextObject(woxTextObject* text) override;
    void logFontDetails(woxTextObject* text, woxMappedRes* mappedFont, woxAFPFont* font, bool presented) override;
    bool isProcessable(const _woxImgInfo*) override { return true; }

    // These write nothing, but the runs that follow may be placed relative to them.
    int writeImageObject(woxImageObject* image) override;
    int writeLineObject(woxLineObject* line) override;
    int beginAreaObject(woxAreaObject* area) override;
    void endAreaObject(woxAreaObject*) override { inArea_ = false; }
    int writeBarcodeObject(woxBarcodeObject* barcode) override;
    /// What a clip hides of a run is not written.
    void beginControlObject(woxBeginControlObject* marker) override;
    void endControlObject(woxEndControlObject* marker) override;

    /// Finds the cell of a position on the page, for `writeTextToBuffer`.
    void calculateXYLoc(int x, int y);
    void writeTextToBuffer(std::string_view text, woxOrientation orientation);
    static woxOrientation getTextOrientation(const woxTextObject* text);
    int64_t calculateStringWidth(size_t length, uint16_t rotation) const;
    /// The text of the page, with its footer.
    std::string optimizePageBuffer();

    uint16_t getPageRotation() const { return pageRotation_; }
    void setPageRotation(uint16_t degrees) { pageRotation_ = degrees; }
    void setCurrentPageNo(int number) { currentPageNo_ = number; }
    void resetPageNo() { currentPageNo_ = 0; }

    // The information mode. The ratios are the size of a cell, in 240ths of an inch.
    int getDocMXRatio() const { return columnRatio_; }
    int getDocMYRatio() const { return rowRatio_; }
    void incrementRatioValues();
    bool isTextOverlaps() override { return textOverlaps_; }
    void setTextOverlap(bool overlaps) { textOverlaps_ = overlaps; }
    bool isInAsciiInfo() const { return inInformationPass_; }
    void setInAsciiInfo(bool inPass) { inInformationPass_ = inPass; }

    // Every other object is passed over, as the passive base does: plain text cannot show it.
    void writeGOCATextObject(woxTextObject*) {}

private:
    bool isPageSideways() const { return pageRotation_ == 90 || pageRotation_ == 270; }
    void chooseFirstRatios(const woxDocument& document);
    void layOutGrid(woxPage& page);
    void placePiece(std::string_view piece, woxOrientation orientation, uint16_t inlineRotation);
    void placeWords(std::string_view text, float spaceWidth, woxOrientation orientation, uint16_t inlineRotation);
    void placeLetters(const woxTextObject& text, std::string_view letters, float letterSpacing,
                      woxOrientation orientation);
    /// The run's text as this output writes it; tells of each character that it loses.
    std::string shownText(const woxTextObject& text) const;
    /// The glyphs of an upright run that the clip in force shows: their text, how far along the line the first of
    /// them starts and how far they reach, in the coordinate system's units. The whole run where no clip cuts it or
    /// its fonts do not tell where its glyphs lie; none where the clip hides it all.
    struct ClippedRun {
        std::string text;
        float start = 0;
        std::optional<float> extent;
        bool hidden = false;
    };
    ClippedRun clippedRun(const woxTextObject& text, std::string shown) const;
    /// The size of the run's font in the coordinate system's units; 0 where it is not known.
    float emOf(const woxTextObject& text) const;
    /// The width of the space of the run's font in the coordinate system's units; 0 where the font does not tell it.
    /// `tableWidth` is the run's width by its font's width table.
    float spaceOf(const woxTextObject& text, float tableWidth) const;
    /// What the placing of a run asks of its fonts, measured once for the run, in the coordinate system's units.
    struct RunMeasures {
        float advance = 0;  ///< How far the whole run reaches along its line, as `runExtent` tells it.
        float em = 0;
        float space = 0;
        float letterSpacing = 0;
    };
    /// The narrowest gap after a run whose font has `spaceBefore` and size `emBefore` that parts the word of `run`.
    float wordGapBefore(const RunMeasures& run, float spaceBefore, float emBefore) const;
    bool setsLettersApart(woxOrientation orientation, _woxFloatPoint start, float letterSpacing, float em);
    /// Whether the run goes on in the word that the previous one ends in: it starts where that ends, give or take a
    /// kerning.
    bool continuesPreviousRun(const woxTextObject& text, woxOrientation orientation, const RunMeasures& run) const;
    /// Whether the run starts on the line of the previous one, beyond its end by more than a kerning.
    bool followsPreviousRun(woxOrientation orientation) const;
    /// `extent` is how far the run reaches along its line, as `runExtent` tells it, or the part of it that a clip
    /// shows.
    void rememberRunEnd(const woxTextObject& text, woxOrientation orientation, _woxFloatPoint start, float extent,
                        const RunMeasures& run);
    /// How far the run reaches along its line, in the coordinate system's units; 0 where its fonts cannot tell.
    /// `tableWidth` is its width by its font's width table, `getTextWidthUsingFontWidthInfo`.
    float runExtent(const woxTextObject& text, float tableWidth);
    /// How far a run of AFP input moves the position on, in its own units, by the increments of its character set or
    /// the advances of its TrueType font; 0 where its font cannot tell.
    float afpRunAdvance(const woxTextObject& text);
    /// Text turned against the rows of the page keeps its words: each turn has a grid of its own whose rows run
    /// along the text's lines, and its lines follow the page's upright text.
    void placeTurnedRun(const woxTextObject& text, std::string_view letters, _woxFloatPoint start, float offAxis,
                        const RunMeasures& run);
    void appendTurnedText(std::string& text, int blankRowLimit) const;

    void openOutput();
    void closeOutput();
    void discardFile();
    [[noreturn]] void failToWrite();

    void reportGridSize(woxDocument& document);

    const bool toStandardOutput_;
    const bool informationMode_;
    bool initialized_ = false;
    std::FILE* stream_ = nullptr;  ///< `file_`, standard output, or null.
    /// In a merge the output file name moves on while this file stays open.
    std::optional<woxPendingFile> file_;
    std::string memoryText_;

    woxTextGrid grid_;
    /// The box of the clip in force, in units of `clipResolution_` to the inch.
    std::optional<_BBox> clipBox_;
    float clipResolution_ = 0;
    /// How far the part of the run that a clip shows reaches, where a clip cuts it.
    std::optional<float> clippedExtent_;
    uint16_t pageRotation_ = 0;
    int64_t cellWidth_ = 1;
    int64_t cellHeight_ = 1;
    /// The page is line data, whose rows are a unit high and hold its lines at their baselines.
    bool linesAtPitch_ = false;
    int64_t column_ = 0;
    int64_t row_ = 0;
    int64_t lastBaseline_ = 0;
    int64_t baselineTolerance_ = 0;  ///< Runs whose baselines are closer share a row.

    /// The start of the previous run of a grid, in the grid's own frame, how far its line is turned off the grid's
    /// rows, counter-clockwise in degrees, and its row. The words of a page scanned a little askew, each placed on its
    /// own, rise or fall along their line across a row's edge: a word on the line of the one before keeps its row.
    struct AskewRun {
        _woxFloatPoint start{};
        float offAxis = 0;
        int64_t row = 0;
    };
    /// Whether a run at `start`, turned `offAxis` off the rows, lies further along the askew line of `before`.
    bool continuesAskewLine(const std::optional<AskewRun>& before, _woxFloatPoint start, float offAxis) const;
    std::optional<AskewRun> askewRun_;
    /// The run is on the askew line of the one before: it keeps that one's baseline.
    bool onAskewLine_ = false;

    /// Where the previous horizontal run ends on the page and in the grid, when its fonts tell its width.
    /// A word that a PDF producer cut into several strings continues there instead of at the cell of its own
    /// position, because the cells are narrower than the characters.
    struct RunEnd {
        float x = 0;
        float y = 0;
        int64_t column = 0;
        int64_t row = 0;
        float em = 0;     ///< The size of its font, or 0 where it is not known.
        float space = 0;  ///< The width of its font's space, or 0 where it is not known.
        float letterSpacing = 0;
        bool endsInBlank = false;
        float spaceFrom = 0;  ///< Where a run of one space, between two words, begins; `x` for any other run.
    };
    std::optional<RunEnd> runEnd_;
    /// The character spacing of the run where it sets its glyphs apart, in the coordinate system's units; else 0.
    float letterSpacingOf(const woxTextObject& text) const;
    woxContainerFontAdvances containerFonts_;

    woxWordSpacing wordSpacing_;
    bool continueRun_ = false;
    /// The run starts after the previous one on its line, apart from it by a word's gap: it keeps a blank before it.
    bool followsRun_ = false;
    int64_t endColumn_ = 0;

    /// Within a run, the first cell after the word placed last and the spaces that follow it. A word after them
    /// starts beyond it, else cells wider than the characters would swallow the space and join the words; and it
    /// keeps no more blanks than there are spaces, else a space wider than a cell, beside letters that take a cell
    /// each, would open a gap that the text does not have.
    struct WordEnd {
        int64_t column = 0;
        int64_t row = 0;
        int64_t spaces = 0;
    };
    std::optional<WordEnd> wordEnd_;

    /// The last run of a row of turned text: its first and end column, and where it ends along the row in page units,
    /// or -1 where its fonts do not tell.
    struct TurnedRun {
        int64_t first = 0;
        int64_t end = 0;
        float endAlong = -1;
        float em = 0;
        float space = 0;
        float letterSpacing = 0;
        bool endsInBlank = false;
    };
    /// The turned runs of the page by the way they read on it, and the last run of each row.
    struct TurnedText {
        woxTextGrid grid;
        std::map<int64_t, TurnedRun> runs;
        std::optional<AskewRun> askewRun;
    };
    std::map<woxOrientation, TurnedText> turnedText_;
    /// The column where a turned run goes on the row whose last run is `before`; `start` is where it starts along the
    /// row, in page units.
    int64_t turnedColumn(const TurnedRun& before, const woxTextObject& text, float start, const RunMeasures& run,
                         int64_t column) const;
    _woxFloatPoint pageExtent_{};

    woxDocument* informationDocument_ = nullptr;
    woxTextGrid::Extent largestPage_;
    int columnRatio_ = 0;
    int rowRatio_ = 0;
    bool textOverlaps_ = false;
    bool textPlaced_ = false;
    bool inInformationPass_ = false;
};
