#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/Builder/woxContainerFontAdvances.h"
#include "core/Builder/woxVisitor.h"
#include "core/Builder/woxWordSpacing.h"

class woxVisitorMethodsFactory;

/// An output that writes nothing itself: it hands each document, page and object to the callbacks of the visitor
/// script, which writes what it likes. The script executor owns the methods factory; without one no callback runs.
///
/// While a text, line or area callback runs, the object holds its output position as its position; an image or
/// container holds its own native position. The object gets its earlier position back when the callback returns.
class woxScriptVisitor : public woxVisitor {
public:
    woxScriptVisitor(woxIni& settings, woxOutputCounts& counts);

    void setScriptHandlerRef(woxVisitorMethodsFactory* factory) { factory_ = factory; }
    woxVisitorMethodsFactory* getScriptHandlerRef() const { return factory_; }

    bool isInitialized() override { return initialized_; }
    /// The script's answer; -1 for a null document. Only an answer of 0 or more opens the document.
    int initializeDoc(woxDocument* document) override;
    void initializePage(woxPage* page) override;
    /// Asks the script which corner of the page is the origin.
    void setCoordinateSystemAxisOrigin() override;
    void finalizePage() override;
    void finalizeDoc() override;
    /// The output stays started from the script's start of its first document to here, as the driver asks when it
    /// reports the output and keeps later outputs of the run from taking its name.
    void cleanup() override { initialized_ = false; }

    /// Every resource reaches the script object by object.
    int writeObjectReference(woxIncludedRes*, bool) override { return kExpandResource; }
    int writeIndirectObjectReference(woxIncludedRes*) override { return 0; }
    int writeIndirectObjectReference(woxMappedRes*) override { return 0; }

    // These give the object's presentability when the script is not called.
    int writeTextObject(woxTextObject* text) override;
    int writeLineObject(woxLineObject* line) override;
    int beginAreaObject(woxAreaObject* area) override;
    int writeImageObject(woxImageObject* image) override;
    int writeIntContainerObject(woxContainerObject* container) override;
    int writeExtContainerObject(woxContainerObject* container) override;
    int writeAnnotationObject(woxAnnotationObject* annotation) override;

    // Shapes and bar codes move the position but are not handed to the script.
    int writeBoxObject(woxBoxObject* box) override;
    int writeFilletObject(woxFilletObject* fillet) override;
    int writeFullArcObject(woxFullArcObject* arc) override;
    int writePartialArcObject(woxPartialArcObject* arc) override;
    int writeMarkerObject(woxMarkerObject* marker) override;
    void writeCurveObject(woxCurveObject* curve) override;
    int writeBarcodeObject(woxBarcodeObject* barcode) override;

    bool isProcessable(const _woxImgInfo*) override { return true; }

    // What the script sees no more of
    void writeWatermark() override {}
    void writeIndex(woxDocument*) override {}
    void writeAttachments(woxDocument*) override {}
    void writePageUsedResource(woxRes*) override {}
    void writeLineListObject(woxLineListObject*) override {}
    void addCurvePoint(float, float, bool) override {}
    void beginGOCAObject(woxGOCAObject*) override {}
    void endGOCAObject(woxGOCAObject*) override {}
    void endAreaObject(woxAreaObject*) override { inRasterisedArea_ = false; }
    void beginControlObject(woxBeginControlObject* marker) override;
    void endControlObject(woxEndControlObject* marker) override;
    void writeAFPObject(woxAFPObject*) override {}
    void writeNOP(woxNOP*, bool) override {}
    void logFontDetails(woxTextObject*, woxMappedRes*, woxAFPFont*, bool) override {}
    void displayIOCAImage(woxImageObject*) override {}
    void displayRasterImage(woxImageObject*) override {}
    void displayDIBImage(woxImageObject*) override {}
    void writeCellObject(woxCell*) override {}
    void writeTiffObject(woxTiffObject*) override {}

protected:
    /// The corner for an answer of `getPresentationOrigin`: 1 top left, 2 bottom left, 3 top right, 4 bottom right.
    void useOrigin(int answer);

private:
    /// Moves to the object; its presentability, which is `Presented` when the script may have it.
    Presentability place(woxGraphicObject& object);
    /// Calls the script with the object standing at a position, and puts its own position back afterwards.
    template <typename Object, typename Callback>
    int callAt(Object& object, _woxFloatPoint position, Callback callback, const char* name);
    int containerCallback(woxContainerObject* container);
    /// Gives a run that the model cannot measure, or does not measure by its advances, the box of its advances at a
    /// place, so that the script can join the runs of a word that a producer places glyph by glyph: in a TrueType font
    /// of an object container, a Type 3 font, a character set that the input does not hold or one that the map names
    /// with a code page.
    void measureByAdvances(woxTextObject& text, _woxFloatPoint at);
    /// Gives a run without an AFP font the resource of its mapped font, and sets an outline font's size for it.
    void takeFont(woxTextObject& text);
    /// Moves the position on past a run that the script does not have, as far as its box reaches along its line.
    void advancePast(woxTextObject& text);
    /// Where the script reads a run at `at` from: where it begins on the page.
    static _woxFloatPoint readingStartOf(woxTextObject& text, _woxFloatPoint at);
    /// The characters of a run whose character spacing parts its glyphs by a word's gap, with a blank between each two
    /// of them, so that the script keeps its words apart; empty for any other run. `characters` are those that the
    /// script is to have, or empty for the run's own.
    std::vector<int> spacedCharacters(const woxTextObject& text, const std::vector<int>& characters);
    /// What the clip in force shows of a run, as the characters that the script is to have for it (`characters`, or
    /// the run's own where that is empty); empty where the clip hides it all. Leaves `characters` as they are where
    /// the clip cuts nothing or the run does not tell where its glyphs lie.
    struct ClippedCharacters {
        bool hidden = false;
        float from = 0;  ///< where the first glyph that shows begins along the line, in the coordinate system's units
        float to = 0;    ///< and where the last one ends; both 0 for the whole run
    };
    ClippedCharacters clipCharacters(const woxTextObject& text, std::vector<int>& characters) const;
    /// The letter spacing that follows each glyph of a run, in the coordinate system's units; 0 for none or less.
    float spacingAfter(const woxTextObject& text) const;
    /// Where the run given to the script ends along its line, in the coordinate system's units, and the letter
    /// spacing after it.
    struct RunEnd {
        bool down = false;  ///< whether the line runs down the page rather than across it
        float sign = 1;     ///< 1 where the line reads forwards along that axis, -1 backwards
        float baseline = 0;
        float end = 0;
        float spacing = 0;
        float space = 0;  ///< the width of the space of the run's font, 0 where it is not known
    };
    /// How far the box of a run that starts `along` its `line` reaches back before it, where it goes on in the word of
    /// the run before it: over that run's letter spacing, or over a kerning that moved it on by less than a space.
    float reachBackOf(const woxTextObject& text, const RunEnd& line, float along) const;
    /// The width of the space of the run's font in the coordinate system's units; 0 where the font does not tell it.
    float spaceOf(const woxTextObject& text) const;
    /// Counts a picture that the script could not save as left out, and names it.
    static void reportUnsaved(const char* kind, const char* name, const char* reason);
    /// A GOCA line reaches the script as the rule it is when it runs along an axis.
    int writeGocaLine(woxLineObject& line);
    /// Notes a kind of object that the script cannot have; the page's are named and counted when it ends.
    int leaveOut(woxGraphicObject& object, const char* kind);
    /// Counts an object that the page loses; one that the image of a raster block shows is not lost.
    void countLeftOut(woxGraphicObject& object, const char* kind);
    /// Whether the image of a raster block of the page shows the object: it is marked to be rasterised, lies in an
    /// area or a clip that is, or lies within a block, whose image holds all that the page draws there.
    bool isRasterised(woxGraphicObject& object) const;
    void reportLeftOut();
    void logResult(const char* callback, int result) const;

    woxVisitorMethodsFactory* factory_ = nullptr;
    woxContainerFontAdvances containerFonts_;
    woxWordSpacing wordSpacing_;
    bool initialized_ = false;
    bool documentOpen_ = false;    ///< Between the script's start and end of a document.
    int pageNumber_ = 0;           ///< Within the run, for the warnings.
    int rasterisedClipDepth_ = 0;  ///< Clips open within a clip whose content is rasterised, itself included.
    /// The box of the clip in force, in the units of its runs' own resolution, and that resolution.
    std::optional<_BBox> clipBox_;
    float clipResolution_ = 0;
    std::optional<RunEnd> lastRun_;  ///< The run given to the script last.
    bool inRasterisedArea_ = false;
    /// The kinds of object of the page that no callback has, with their numbers, in the order they came.
    std::vector<std::pair<const char*, int>> leftOut_;
};
