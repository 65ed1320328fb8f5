#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "deplibs/wox/libpdf/PathCut.h"
#include "deplibs/wox/libpdf/Syntax.h"

namespace zpdf {

enum class FillRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
/// How text is painted; only the modes in use are named.
enum class TextRender { Fill = 0, Invisible = 3 };

/// The drawing operators of a page or a pattern cell, in points with y upward.
///
/// It opens and closes text objects by itself and drops settings that change nothing, so callers simply set all
/// that an object needs. A setting made while a path is being made is written before the path.
///
/// Callers give every position on the page. Within a saved state the operators carry them from where the state's
/// first path begins: a translation moves the origin there, and what follows is written from it in the thousandths
/// of a point that the operators carry, so that it stands where the same numbers from the page's corner would place
/// it. Forms repeat their shapes, each in a state of its own with its clip, in many places; shapes written from where
/// they stand compress several times better. Restoring the state restores the origin.
///
/// Where the state has placed nothing before its first path, the translation goes before the state is saved and moves
/// the origin of the state around it, from where the last one stood: the cells of a table, each a few shapes in states
/// of their own, are then written as the same moves and shapes, and so is the text placed among them.
class Content {
public:
    void save();
    /// Does nothing without a matching `save`.
    void restore();
    void transform(const Matrix& matrix);

    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    void setFillPattern(Ref pattern);
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    /// No lengths give a solid line, and so do lengths that are negative or all zero. The phase may lie anywhere.
    void setDash(std::span<const double> lengths, double phase = 0);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point control1, Point control2, Point end);
    void rectangle(Point corner, double width, double height);
    void closePath();

    void stroke();
    void fill(FillRule rule = FillRule::NonZero);
    void fillAndStroke(FillRule rule = FillRule::NonZero);
    void clip(FillRule rule = FillRule::NonZero);
    /// Ends the path without painting it.
    void endPath();

    /// Draws an image into the unit square as the matrix maps it.
    void drawImage(Ref image, const Matrix& placement);

    void setFont(Ref font, double size);
    void setCharacterSpacing(double spacing);
    /// Applies to the single-byte code 32 alone.
    void setWordSpacing(double spacing);
    /// How wide glyphs and their advances are drawn, in percent of their widths.
    void setHorizontalScaling(double percent);
    void setTextRender(TextRender render);
    /// Places the next text. Needed again after anything but text or a setting.
    void setTextMatrix(const Matrix& matrix);
    void showText(std::string_view codes);
    /// Moves on after each code of `codeSize` bytes by its extra advance, in thousandths of the font size.
    ///
    /// `width` is how far the widths of the font's dictionary move a reader on over the codes, in thousandths of the
    /// font size, where the caller knows it. Then an upright text placed on along the baseline of the one shown just
    /// before, no farther than a space between words and with nothing written between, goes on in the same `TJ`, by
    /// a number that puts its first glyph where its matrix would, within the thousandth of a point that positions
    /// are written to. Other upright texts of the text object move there from the start of the line, where the
    /// reader lands on the number that the matrix would give or the text is near on along the line; the rest are
    /// placed by their matrix.
    void showText(std::string_view codes, size_t codeSize, std::span<const double> extraAdvances,
                  std::optional<double> width = std::nullopt);
    /// The same for codes that stand for `actualText` rather than for what the font maps them to, in a span that
    /// tells readers so.
    void showText(std::string_view codes, size_t codeSize, std::span<const double> extraAdvances,
                  std::u32string_view actualText, std::optional<double> width = std::nullopt);

    /// Marked content, which nests with `save` and `restore`. `id` is unique on the page.
    void beginTagged(std::string_view structureType, int id);
    void beginArtifact();
    void endMarked();

    /// Closes whatever is open and gives the operators. Only `resources` and `clear` may follow.
    std::string_view finish();
    Dict resources() const;
    /// Makes it empty again but keeps its memory, for the next page.
    void clear();
    /// Whether a number of the operators lies beyond ±32767, the largest real of PDF/A-1 and of older readers.
    bool exceedsRealLimit() const { return exceedsRealLimit_; }
    /// From now on until `clear`, a path on the page that would carry such a number is cut to a box around the page
    /// first, which leaves the page as it was. Paths in the space of a transformation are written as they come.
    void keepWithin(const Rect& page);

private:
    /// A position in the thousandths of a point that the operators carry.
    struct Place {
        int64_t x = 0;
        int64_t y = 0;
    };

    static constexpr size_t kNowhere = SIZE_MAX;

    /// The horizontal scaling of text as drawn at its own width, in percent.
    static constexpr double kUnscaled = 100;
    struct State {
        Place origin;                ///< where the operators' positions are counted from, on the caller's page
        bool mayMoveOrigin = false;  ///< in a saved state whose origin no path or transformation has set
        std::optional<Color> fillColor = Color();  ///< Nothing for a pattern.
        Color strokeColor;
        double lineWidth = 1;
        LineCap lineCap = LineCap::Butt;
        LineJoin lineJoin = LineJoin::Miter;
        std::vector<double> dash;  ///< Nothing for a solid line.
        double dashPhase = 0;
        Ref font;
        double fontSize = 0;
        double characterSpacing = 0;
        double wordSpacing = 0;
        /// The three above as a reader reads them, with the decimals that they are written with.
        double writtenFontSize = 0, writtenCharacterSpacing = 0, writtenWordSpacing = 0;
        double horizontalScaling = kUnscaled;  ///< In percent.
        TextRender textRender = TextRender::Fill;
        bool transformed = false;  ///< Positions are those of a transformation, not of the page.
        /// Where the `q` of a saved state stands while the state has placed nothing, or `kNowhere`.
        size_t savedAt = kNowhere;
    };
    /// A saved state, or nothing for marked content.
    using Bracket = std::optional<State>;

    /// The line that the texts shown since the last text matrix go along, and where a reader stands on it.
    struct TextLine {
        double stretch = 1, height = 1;  ///< The factors of the text matrix, which neither turns nor slants it.
        Place matrixAt;                  ///< Where the text matrix placed text.
        Place start;                     ///< Where the line begins, to which moves may have taken it since.
        /// Where the moves took the start from the matrix's place, as a reader adds them up.
        double startReadX = 0, startReadY = 0;
        double advanced = 0;                ///< How far the texts have moved a reader on from the start, in text space.
        double lastStart = 0;               ///< Where the last text began, from the start, in text space.
        size_t showStart = 0, showEnd = 0;  ///< Where the operator of the last text begins and ends.
        bool shownInArray = false;          ///< Whether that is a `TJ`.
    };
    /// What a text that goes on along the line writes before its codes.
    struct Join {
        bool moves = false;  ///< Whether it writes a number at all.
        double number = 0;   ///< The number as written, in thousandths of the font size.
        int decimals = 0;
        std::optional<double> along;  ///< Where its matrix places the text on the line, in text space.
    };

    /// A path begins at `p`: the first of a saved state moves the origin there.
    void beginPath(Point p);
    void moveOrigin(Point p);
    void record(PathStep::Kind kind, Point p);
    enum class Paint { Stroke, Fill, FillAndStroke, Clip, None };
    /// Ends the path with the operator of the paint, after cutting it if it reaches too far.
    void paint(Paint paint, FillRule rule = FillRule::NonZero);
    void putCut(Paint paint, FillRule rule);
    void putCutStroke();
    /// Gives whether there were any.
    bool putSteps(const PathSteps& steps);
    void noteBeyondLimits() { (inPath_ ? pathBeyondLimits_ : exceedsRealLimit_) = true; }
    /// A position of the caller's page as the operators write it, from the origin.
    Place fromOrigin(Point p) const;

    /// Writes a setting with `put`, before the path being made if there is one.
    template <typename Put>
    void putSetting(Put put);
    /// Appends what `write` writes from the place that it is given, at most `most` characters, to the end that it
    /// gives back: one append for an operator, in place of one for each piece.
    template <typename Write>
    void append(size_t most, Write write);
    void put(std::string_view op);
    void put(std::initializer_list<double> operands, std::string_view op, int decimals = 3);
    void putPlaces(std::initializer_list<Place> positions, std::string_view op);
    /// Write the operands and a space after each from `at`, and give their end.
    char* putOperands(char* at, std::initializer_list<double> operands, int decimals);
    char* putPlaces(char* at, std::initializer_list<Place> positions);
    /// The matrix with its translation from the origin.
    void putMatrix(const Matrix& matrix, std::string_view op);
    void putColor(const Color& color, bool stroking);
    void putResource(char kind, Ref object, std::vector<Ref>& used);
    void enterText();
    void leaveText();
    /// How the text about to be shown goes on in the `TJ` of the last one, if it can.
    std::optional<Join> joinOf(bool knowsWidth) const;
    /// Writes the text matrix that waits for its text, or the move along the line that puts the text there, and
    /// begins a line there or forgets the line.
    void placeText(bool knowsWidth);
    /// Where the matrix places text on the line, in text space, if it does and further along than the last text.
    std::optional<double> alongLine(const Matrix& matrix) const;
    /// Whether a text placed there on the line is no further from where a reader stands than a space between words.
    bool isCloseOn(double along) const;
    /// Writes the move from the start of the line to where the matrix places text, where that places it well.
    bool moveLine(const Matrix& matrix);
    /// Where a reader stands after the codes, as the operators written set their advances.
    void advanceLine(std::string_view codes, size_t codeSize, double width, double numbers);
    void closeBracket();

    std::string operators_;
    State state_;
    std::vector<Bracket> brackets_;
    bool inText_ = false;
    /// The text matrix given for the next text, until the text comes.
    std::optional<Matrix> placement_;
    std::optional<TextLine> line_;
    bool inPath_ = false;
    bool exceedsRealLimit_ = false;
    std::optional<PathCut> cut_;
    /// The path being made, kept only to be cut, and where its operators begin.
    PathSteps path_;
    size_t pathStart_ = 0;
    bool pathBeyondLimits_ = false;
    std::vector<Ref> fonts_, images_, patterns_;
};

}  // namespace zpdf
