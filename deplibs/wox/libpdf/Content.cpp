#include "deplibs/wox/libpdf/Content.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <utility>

#include "deplibs/wox/common/woxEnum.h"

namespace zpdf {
namespace {

constexpr char kFont = 'F', kImage = 'I', kPattern = 'P';

/// Positions are written in thousandths of a point.
constexpr double kPlaces = 1000;
constexpr double kLargestPdfA1Real = 32767;
/// The thousandths that `formatReal` writes of a position, which it rounds half away from zero and bounds.
int64_t toPlace(double position) {
    constexpr double kLargest = 2e9;
    const double places = std::isnan(position) ? 0 : std::clamp(position, -kLargest, kLargest) * kPlaces;
    // As `std::llround`, without its call: within this bound the part cut off is exact.
    auto place = static_cast<int64_t>(places);
    const double cut = places - static_cast<double>(place);
    if (cut >= 0.5) ++place;
    if (cut <= -0.5) --place;
    return place;
}

/// The numbers within the limits that a move of text by the advance takes; one beyond a few dozen stays one.
size_t stepsOf(double advance) {
    constexpr double kLargestStep = 30000, kMostSteps = 64;
    const double steps = std::ceil(std::abs(advance) / kLargestStep);
    return steps > 1 && steps <= kMostSteps ? static_cast<size_t>(steps) : 1;
}

/// Writes the operator after its operands, and the end of its line.
char* withOperator(char* at, std::string_view op) {
    // Operators are a few letters: a call to copy them would cost more.
    for (const char letter : op) *at++ = letter;
    *at++ = '\n';
    return at;
}

/// The value that `formatReal` writes of a number with as many decimals, as a reader reads it.
double asWritten(double value, int decimals) {
    constexpr double kUnits[] = {1, 10, 100, 1000, 10000};
    const double unit = kUnits[decimals];
    const double scaled = std::floor(std::abs(value) * unit + 0.5) / unit;
    return value < 0 ? -scaled : scaled;
}

/// The number that a reader makes of what `formatThousandths` writes of the place, where it adds up the digits
/// after the point each scaled by a tenth more, as poppler does: not always the nearest double.
double asRead(int64_t place) {
    // The scales that the reader reaches by a tenth at a time, each as it rounds them.
    constexpr double kTenth = 0.1, kHundredth = kTenth * 0.1, kThousandth = kHundredth * 0.1;
    const uint64_t magnitude = place < 0 ? 0 - static_cast<uint64_t>(place) : static_cast<uint64_t>(place);
    const uint64_t fraction = magnitude % 1000;
    auto read = static_cast<double>(magnitude / 1000);
    read = read + kTenth * static_cast<double>(fraction / 100);
    read = read + kHundredth * static_cast<double>(fraction / 10 % 10);
    read = read + kThousandth * static_cast<double>(fraction % 10);
    return place < 0 ? -read : read;
}

/// Font sizes and the spacings of text are written with four decimals: producers give sizes such as 10.9091.
constexpr int kSizeDecimals = 4;
/// How near a text that goes on in the array of the text before lands to where its matrix places it, in points: as
/// near as a matrix written to the thousandth that positions are written to would place it.
constexpr double kJoinPrecision = 0.0005;
/// The widest gap between texts, in thousandths of the font size, that a move across may set off from where its
/// matrix would place the text by as much: the spaces between words. A space of a typewriter face, half an em, and
/// wider gaps are where code and tables align their columns.
constexpr double kCloseGap = 450;

double toPoints(int64_t place) {
    return static_cast<double>(place) / kPlaces;
}

template <typename T>
bool change(T& current, const std::type_identity_t<T>& wanted) {
    return std::exchange(current, wanted) != wanted;
}

void setResources(Dict& resources, std::string_view key, char kind, std::vector<Ref> used) {
    if (used.empty()) return;
    std::ranges::sort(used);
    used.erase(std::unique(used.begin(), used.end()), used.end());
    Dict named;
    for (Ref object : used) named.set(kind + std::to_string(object.number), object);
    resources.set(key, named);
}

}  // namespace

void Content::save() {
    leaveText();
    brackets_.emplace_back(state_);
    state_.mayMoveOrigin = true;
    state_.savedAt = operators_.size();
    put("q");
}

void Content::restore() {
    if (!brackets_.empty() && brackets_.back()) closeBracket();
}

void Content::transform(const Matrix& matrix) {
    leaveText();
    putMatrix(matrix, "cm");
    // What follows is in the space of the matrix, from its origin.
    state_.origin = {};
    state_.mayMoveOrigin = false;
    state_.savedAt = kNowhere;
    state_.transformed = true;
}

// Every text and path sets its colour, which most often is the one set: it is compared before it is kept.
void Content::setFillColor(const Color& color) {
    if (state_.fillColor == color) return;
    state_.fillColor = color;
    putSetting([&] { putColor(color, false); });
}

void Content::setStrokeColor(const Color& color) {
    if (state_.strokeColor == color) return;
    state_.strokeColor = color;
    putSetting([&] { putColor(color, true); });
}

void Content::setFillPattern(Ref pattern) {
    state_.fillColor.reset();
    putSetting([&] {
        operators_ += "/Pattern cs ";
        putResource(kPattern, pattern, patterns_);
        put("scn");
    });
}

void Content::setLineWidth(double width) {
    if (change(state_.lineWidth, width)) putSetting([&] { put({width}, "w"); });
}

void Content::setLineCap(LineCap cap) {
    if (change(state_.lineCap, cap)) putSetting([&] { put({static_cast<double>(toNumber(cap))}, "J"); });
}

void Content::setLineJoin(LineJoin join) {
    if (change(state_.lineJoin, join)) putSetting([&] { put({static_cast<double>(toNumber(join))}, "j"); });
}

void Content::setDash(std::span<const double> lengths, double phase) {
    // Readers refuse a negative length, and lengths that are all zero.
    const auto drawable = [](double length) { return std::isfinite(length) && length >= 0; };
    const bool dashed =
        !lengths.empty() && std::ranges::all_of(lengths, drawable) && std::ranges::max(lengths) >= 0.001;
    std::vector<double> dash;
    if (dashed) {
        dash.assign(lengths.begin(), lengths.end());
        // An odd count repeats once more with dashes and gaps exchanged, so a whole period is twice the sum.
        const double period = std::accumulate(dash.begin(), dash.end(), 0.0) * (dash.size() % 2 == 0 ? 1 : 2);
        phase = std::isfinite(phase) ? std::fmod(phase, period) : 0;
        if (phase < 0) phase += period;
    } else {
        phase = 0;
    }
    const bool otherPhase = change(state_.dashPhase, phase);
    if (!change(state_.dash, dash) && !otherPhase) return;
    putSetting([&] {
        operators_ += '[';
        for (size_t i = 0; i < dash.size(); ++i) {
            if (i > 0) operators_ += ' ';
            if (std::abs(dash[i]) > kLargestPdfA1Real) noteBeyondLimits();
            appendReal(operators_, dash[i]);
        }
        operators_ += ']';
        put({phase}, "d");
    });
}

void Content::moveTo(Point p) {
    beginPath(p);
    record(PathStep::Kind::Move, p);
    putPlaces({fromOrigin(p)}, "m");
}

void Content::lineTo(Point p) {
    record(PathStep::Kind::Line, p);
    putPlaces({fromOrigin(p)}, "l");
}

void Content::curveTo(Point control1, Point control2, Point end) {
    if (cut_) path_.push_back({PathStep::Kind::Curve, {control1, control2, end}});
    putPlaces({fromOrigin(control1), fromOrigin(control2), fromOrigin(end)}, "c");
}

void Content::rectangle(Point corner, double width, double height) {
    beginPath(corner);
    record(PathStep::Kind::Move, corner);
    record(PathStep::Kind::Line, {corner.x + width, corner.y});
    record(PathStep::Kind::Line, {corner.x + width, corner.y + height});
    record(PathStep::Kind::Line, {corner.x, corner.y + height});
    record(PathStep::Kind::Close, corner);
    const Place at = fromOrigin(corner);
    put({toPoints(at.x), toPoints(at.y), width, height}, "re");
}

void Content::closePath() {
    record(PathStep::Kind::Close, {});
    put("h");
}

void Content::stroke() {
    paint(Paint::Stroke);
}

void Content::fill(FillRule rule) {
    paint(Paint::Fill, rule);
}

void Content::fillAndStroke(FillRule rule) {
    paint(Paint::FillAndStroke, rule);
}

void Content::clip(FillRule rule) {
    paint(Paint::Clip, rule);
}

void Content::endPath() {
    paint(Paint::None);
}

void Content::keepWithin(const Rect& page) {
    // A page's breadth beyond each edge takes the joins and ends of any stroke out of sight. Within this distance of
    // the corner every position stays within the limits from any origin that the box holds.
    constexpr double kFarthest = 16000;
    const double margin = std::max(page.right - page.left, page.top - page.bottom);
    cut_.emplace(Rect{std::max(page.left - margin, -kFarthest), std::max(page.bottom - margin, -kFarthest),
                      std::min(page.right + margin, kFarthest), std::min(page.top + margin, kFarthest)});
}

void Content::record(PathStep::Kind kind, Point p) {
    if (cut_) path_.push_back({kind, {p, {}, {}}});
}

void Content::paint(Paint paint, FillRule rule) {
    inPath_ = false;
    if (std::exchange(pathBeyondLimits_, false)) {
        if (cut_ && !state_.transformed) return putCut(paint, rule);
        exceedsRealLimit_ = true;
    }
    const bool evenOdd = rule == FillRule::EvenOdd;
    switch (paint) {
    case Paint::Stroke: return put("S");
    case Paint::Fill: return put(evenOdd ? "f*" : "f");
    case Paint::FillAndStroke: return put(evenOdd ? "B*" : "B");
    case Paint::Clip: return put(evenOdd ? "W* n" : "W n");
    case Paint::None: return put("n");
    }
}

void Content::putCut(Paint paint, FillRule rule) {
    operators_.resize(pathStart_);
    const bool evenOdd = rule == FillRule::EvenOdd;
    // A fill and a stroke of one path are cut apart: a fill closes what a stroke leaves open.
    if (paint == Paint::Fill || paint == Paint::FillAndStroke) {
        if (putSteps(cut_->toFill(path_))) put(evenOdd ? "f*" : "f");
    }
    if (paint == Paint::Stroke || paint == Paint::FillAndStroke) putCutStroke();
    if (paint == Paint::Clip) {
        // A clip that keeps nothing of the box hides everything after it: a figure without area does so too.
        if (!putSteps(cut_->toFill(path_))) {
            putPlaces({fromOrigin({0, 0})}, "m");
            put("h");
        }
        put(evenOdd ? "W* n" : "W n");
    }
}

void Content::putCutStroke() {
    if (state_.dash.empty()) {
        if (putSteps(cut_->toStroke(path_))) put("S");
        return;
    }
    // A dash begins afresh with each figure: each piece of one that the box broke is stroked alone, its dash going on
    // from where the piece begins.
    std::vector<double> startsAlong;
    const PathSteps steps = cut_->toStroke(path_, &startsAlong);
    const std::vector<double> dash = state_.dash;
    const double phase = state_.dashPhase;
    size_t piece = 0;
    for (auto begin = steps.begin(); begin != steps.end(); ++piece) {
        const auto end = std::find_if(begin + 1, steps.end(),
                                      [](const PathStep& step) { return step.kind == PathStep::Kind::Move; });
        setDash(dash, phase + startsAlong[piece]);
        putSteps(PathSteps(begin, end));
        put("S");
        begin = end;
    }
}

bool Content::putSteps(const PathSteps& steps) {
    for (const PathStep& step : steps) {
        switch (step.kind) {
        case PathStep::Kind::Move: putPlaces({fromOrigin(step.points[0])}, "m"); break;
        case PathStep::Kind::Line: putPlaces({fromOrigin(step.points[0])}, "l"); break;
        case PathStep::Kind::Curve:
            putPlaces({fromOrigin(step.points[0]), fromOrigin(step.points[1]), fromOrigin(step.points[2])}, "c");
            break;
        case PathStep::Kind::Close: put("h"); break;
        }
    }
    return !steps.empty();
}

void Content::drawImage(Ref image, const Matrix& placement) {
    save();
    transform(placement);
    putResource(kImage, image, images_);
    put("Do");
    restore();
}

void Content::setFont(Ref font, double size) {
    const bool otherFont = change(state_.font, font);
    if (!change(state_.fontSize, size) && !otherFont) return;
    state_.writtenFontSize = asWritten(size, kSizeDecimals);
    enterText();
    putResource(kFont, font, fonts_);
    // Producers write sizes such as 10.9091 of their scaled faces; fewer places would set the text off its widths.
    put({size}, "Tf", kSizeDecimals);
}

void Content::setCharacterSpacing(double spacing) {
    if (!change(state_.characterSpacing, spacing)) return;
    state_.writtenCharacterSpacing = asWritten(spacing, kSizeDecimals);
    put({spacing}, "Tc", kSizeDecimals);
}

void Content::setWordSpacing(double spacing) {
    if (!change(state_.wordSpacing, spacing)) return;
    state_.writtenWordSpacing = asWritten(spacing, kSizeDecimals);
    put({spacing}, "Tw", kSizeDecimals);
}

void Content::setHorizontalScaling(double percent) {
    if (change(state_.horizontalScaling, percent)) put({percent}, "Tz", 2);
}

void Content::setTextRender(TextRender render) {
    if (change(state_.textRender, render)) put({static_cast<double>(render)}, "Tr", 0);
}

void Content::setTextMatrix(const Matrix& matrix) {
    enterText();
    // Written with the text, which may go on in the array of the text before instead.
    placement_ = matrix;
}

void Content::showText(std::string_view codes) {
    placeText(false);
    constexpr std::string_view kShow = "Tj";
    append(stringRoom(codes) + kShow.size() + 1,
           [&](char* at) { return withOperator(formatString(at, codes), kShow); });
}

void Content::showText(std::string_view codes, size_t codeSize, std::span<const double> extraAdvances,
                       std::optional<double> width) {
    constexpr double kVisible = 0.05;
    const auto isVisible = [](double advance) { return std::abs(advance) >= kVisible; };
    extraAdvances = extraAdvances.first(std::min(extraAdvances.size(), codes.size() / codeSize));
    const auto moves = static_cast<size_t>(std::ranges::count_if(extraAdvances, isVisible));

    constexpr std::string_view kShowArray = "]TJ", kShow = "Tj";
    const std::optional<Join> join = joinOf(width.has_value());
    if (join) {
        if (join->along) line_->lastStart = *join->along;
        placement_.reset();
        // The text before is reopened: its closing goes, and a single string becomes an array.
        operators_.resize(operators_.size() - (line_->shownInArray ? kShowArray : kShow).size() - 1);
        if (!line_->shownInArray) operators_.insert(operators_.begin() + static_cast<ptrdiff_t>(line_->showStart), '[');
    } else {
        placeText(width.has_value());
    }
    const size_t showStart = join ? line_->showStart : operators_.size();
    const bool inArray = join || moves > 0;

    // Each move may split the codes once more, and adds the parentheses of a string; a move beyond the limits is
    // made in several steps within them, one number each.
    size_t steps = 0;
    for (const double advance : extraAdvances) steps += isVisible(advance) ? stepsOf(advance) : 0;
    double numbers = 0;  // the sum of the numbers written, as a reader reads them
    append(1 + kRealRoom + stringRoom(codes) + moves * 2 + steps * (kRealRoom + 1) + kShowArray.size() + 1,
           [&](char* at) {
               if (join && join->moves) {
                   at = formatReal(at, join->number, join->decimals);
                   numbers += join->number;
               } else if (!join && inArray) {
                   *at++ = '[';
               }
               size_t shown = 0;
               for (size_t i = 0; i < extraAdvances.size(); ++i) {
                   if (!isVisible(extraAdvances[i])) continue;
                   const size_t end = (i + 1) * codeSize;
                   at = formatString(at, codes.substr(shown, end - shown));
                   const size_t count = stepsOf(extraAdvances[i]);
                   const double step = -extraAdvances[i] / static_cast<double>(count);
                   if (std::abs(step) > kLargestPdfA1Real) noteBeyondLimits();
                   for (size_t k = 0; k < count; ++k) {
                       if (k > 0) *at++ = ' ';
                       at = formatReal(at, step, 1);
                   }
                   numbers += asWritten(step, 1) * static_cast<double>(count);
                   shown = end;
               }
               if (shown < codes.size()) at = formatString(at, codes.substr(shown));
               return withOperator(at, inArray ? kShowArray : kShow);
           });
    // What a reader moves on by under horizontal scaling is not followed: the next text is placed anew.
    if (!line_ || !width || state_.horizontalScaling != kUnscaled) return line_.reset();
    line_->showStart = showStart;
    line_->shownInArray = inArray;
    advanceLine(codes, codeSize, *width, numbers);
}

void Content::showText(std::string_view codes, size_t codeSize, std::span<const double> extraAdvances,
                       std::u32string_view actualText, std::optional<double> width) {
    operators_ += "/Span<</ActualText <FEFF";
    appendHex(operators_, toUtf16(actualText));
    operators_ += ">>>BDC\n";
    showText(codes, codeSize, extraAdvances, width);
    put("EMC");
}

std::optional<double> Content::alongLine(const Matrix& m) const {
    const Place at = fromOrigin(Point{m.e, m.f});
    if (!line_ || m.a != line_->stretch || m.b != 0 || m.c != 0 || m.d != line_->height || at.y != line_->start.y ||
        state_.writtenFontSize <= 0) {
        return std::nullopt;
    }
    const double along = toPoints(at.x - line_->start.x) / m.a;
    // A text placed back before the one shown last begins anew, as readers would take it for a line of its own.
    if ((along - line_->lastStart) * m.a < -kJoinPrecision) return std::nullopt;
    return along;
}

bool Content::isCloseOn(double along) const {
    const double size = state_.writtenFontSize;
    return (along - line_->advanced) * kPlaces / size <= kCloseGap;
}

std::optional<Content::Join> Content::joinOf(bool knowsWidth) const {
    if (!knowsWidth || !line_ || line_->showEnd != operators_.size()) return std::nullopt;
    // A text shown without a matrix of its own goes on from where the one before ended.
    if (!placement_) return Join{};
    const std::optional<double> along = alongLine(*placement_);
    if (!along || !isCloseOn(*along)) return std::nullopt;
    const double size = state_.writtenFontSize;
    // The number is worked out from where the matrix places the text before its place is rounded to thousandths, as
    // a matrix would write it: the input's own numbers, whole ones most often, then come out as the input has them.
    const double meant =
        (placement_->e * kPlaces - static_cast<double>(state_.origin.x + line_->start.x)) / kPlaces / placement_->a;
    const double exact = (line_->advanced - meant) * kPlaces / size;
    for (int decimals = 0; decimals <= 3; ++decimals) {
        const double number = asWritten(exact, decimals);
        if (std::abs(number - exact) * size / kPlaces * placement_->a > kJoinPrecision) continue;
        if (std::abs(number) > kLargestPdfA1Real) return std::nullopt;
        return Join{.moves = number != 0, .number = number, .decimals = decimals, .along = *along};
    }
    return std::nullopt;
}

void Content::placeText(bool knowsWidth) {
    if (!placement_) {
        // Without a matrix the text goes on from where the last ended, which only a known width tells.
        if (!knowsWidth) line_.reset();
        return;
    }
    const Matrix matrix = *std::exchange(placement_, std::nullopt);
    if (knowsWidth && moveLine(matrix)) return;
    putMatrix(matrix, "Tm");
    if (knowsWidth && matrix.a > 0 && matrix.b == 0 && matrix.c == 0 && matrix.d > 0) {
        const Place at = fromOrigin(Point{matrix.e, matrix.f});
        line_ = TextLine{.stretch = matrix.a, .height = matrix.d, .matrixAt = at, .start = at};
    } else {
        line_.reset();
    }
}

bool Content::moveLine(const Matrix& matrix) {
    // Moves are in the thousandths that positions are written in only on a line that is not stretched.
    if (!line_ || matrix.a != 1 || matrix.b != 0 || matrix.c != 0 || matrix.d != 1 || line_->stretch != 1 ||
        line_->height != 1) {
        return false;
    }
    const Place at = fromOrigin(Point{matrix.e, matrix.f});
    const Place move{at.x - line_->start.x, at.y - line_->start.y};
    // A reader adds the move to where the line began and places the text from there by the text matrix. A move to
    // a place far from where the reader stands must land on the very number that the matrix itself would give:
    // readers line up words and columns by comparisons that the last bit decides where text is set in a grid, as
    // code is. Poppler's readings of the two differ in that bit now and then.
    const double readX = line_->startReadX + asRead(move.x), readY = line_->startReadY + asRead(move.y);
    const std::optional<double> along = alongLine(matrix);
    const bool exact =
        readX + asRead(line_->matrixAt.x) == asRead(at.x) && readY + asRead(line_->matrixAt.y) == asRead(at.y);
    if (!exact && !(along && isCloseOn(*along))) return false;
    putPlaces({move}, "Td");
    line_->start = at;
    line_->startReadX = readX;
    line_->startReadY = readY;
    line_->advanced = line_->lastStart = 0;
    return true;
}

void Content::advanceLine(std::string_view codes, size_t codeSize, double width, double numbers) {
    // A reader adds the character spacing after each code and the word spacing after each single byte 32, and sets
    // the numbers of an array against the widths; text under horizontal scaling ends the line before it gets here.
    const double size = state_.writtenFontSize;
    const auto count = static_cast<double>(codes.size() / codeSize);
    const auto spaces = codeSize == 1 ? static_cast<double>(std::ranges::count(codes, ' ')) : 0.0;
    line_->advanced += (width - numbers) / kPlaces * size + count * state_.writtenCharacterSpacing +
                       spaces * state_.writtenWordSpacing;
    line_->showEnd = operators_.size();
}

void Content::beginTagged(std::string_view structureType, int id) {
    leaveText();
    brackets_.emplace_back();
    appendName(operators_, structureType);
    operators_ += Dict().set("MCID", id).notation();
    put(" BDC");
}

void Content::beginArtifact() {
    leaveText();
    brackets_.emplace_back();
    put("/Artifact BMC");
}

void Content::endMarked() {
    if (!brackets_.empty() && !brackets_.back()) closeBracket();
}

std::string_view Content::finish() {
    leaveText();
    while (!brackets_.empty()) closeBracket();
    return operators_;
}

Dict Content::resources() const {
    Dict resources;
    setResources(resources, "Font", kFont, fonts_);
    setResources(resources, "XObject", kImage, images_);
    setResources(resources, "Pattern", kPattern, patterns_);
    return resources;
}

void Content::clear() {
    std::string memory = std::move(operators_);
    *this = Content();
    operators_ = std::move(memory);
    operators_.clear();
}

void Content::beginPath(Point p) {
    leaveText();
    if (inPath_) return;
    moveOrigin(p);
    state_.savedAt = kNowhere;  // the state has placed a path, from the origin that it has now
    inPath_ = true;
    pathStart_ = operators_.size();
    path_.clear();
}

void Content::moveOrigin(Point p) {
    // What is kept of a path that begins beyond the box lies far from where it begins.
    if (!state_.mayMoveOrigin || (cut_ && !cut_->contains(p))) return;
    state_.mayMoveOrigin = false;
    Place& origin = state_.origin;
    const Place at{toPlace(p.x), toPlace(p.y)};
    const size_t savedAt = state_.savedAt;
    if (at.x == origin.x && at.y == origin.y) return;
    const size_t end = operators_.size();
    operators_ += "1 0 0 1 ";
    putPlaces({{at.x - origin.x, at.y - origin.y}}, "cm");
    origin = at;
    if (savedAt == kNowhere) return;
    // Only settings follow the `q`, which a translation leaves as they are: it moves to before the `q`, and the state
    // that the `q` saved keeps the new origin after the restore.
    std::rotate(operators_.begin() + static_cast<std::ptrdiff_t>(savedAt),
                operators_.begin() + static_cast<std::ptrdiff_t>(end), operators_.end());
    const auto saved =
        std::find_if(brackets_.rbegin(), brackets_.rend(), [](const Bracket& b) { return b.has_value(); });
    saved->value().origin = at;
}

Content::Place Content::fromOrigin(Point p) const {
    return {toPlace(p.x) - state_.origin.x, toPlace(p.y) - state_.origin.y};
}

template <typename Put>
void Content::putSetting(Put put) {
    const size_t end = operators_.size();
    put();
    if (!inPath_) return;
    // A path takes no other operators between its own and its paint, and it is made alike in any state.
    std::rotate(operators_.begin() + static_cast<std::ptrdiff_t>(pathStart_),
                operators_.begin() + static_cast<std::ptrdiff_t>(end), operators_.end());
    pathStart_ += operators_.size() - end;
}

template <typename Write>
void Content::append(size_t most, Write write) {
    const size_t used = operators_.size();
    operators_.resize(used + most);
    char* const end = write(operators_.data() + used);
    operators_.resize(static_cast<size_t>(end - operators_.data()));
}

void Content::put(std::string_view op) {
    operators_.append(op) += '\n';
}

void Content::put(std::initializer_list<double> operands, std::string_view op, int decimals) {
    append(operands.size() * (kRealRoom + 1) + op.size() + 1,
           [&](char* at) { return withOperator(putOperands(at, operands, decimals), op); });
}

void Content::putPlaces(std::initializer_list<Place> positions, std::string_view op) {
    append(positions.size() * 2 * (kRealRoom + 1) + op.size() + 1,
           [&](char* at) { return withOperator(putPlaces(at, positions), op); });
}

char* Content::putOperands(char* at, std::initializer_list<double> operands, int decimals) {
    for (const double operand : operands) {
        if (std::abs(operand) > kLargestPdfA1Real) noteBeyondLimits();
        at = formatReal(at, operand, decimals);
        *at++ = ' ';
    }
    return at;
}

char* Content::putPlaces(char* at, std::initializer_list<Place> positions) {
    constexpr auto kLargestPlace = static_cast<int64_t>(kLargestPdfA1Real * kPlaces);
    for (const Place& position : positions) {
        for (const int64_t place : {position.x, position.y}) {
            if (place > kLargestPlace || place < -kLargestPlace) noteBeyondLimits();
            at = formatThousandths(at, place);
            *at++ = ' ';
        }
    }
    return at;
}

void Content::putMatrix(const Matrix& matrix, std::string_view op) {
    const Place translation = fromOrigin(Point{matrix.e, matrix.f});
    append(6 * (kRealRoom + 1) + op.size() + 1, [&](char* at) {
        // Most matrices only move, and their factors, written as such, need no formatting.
        if (matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1) {
            constexpr std::string_view kFactors = "1 0 0 1 ";
            std::memcpy(at, kFactors.data(), kFactors.size());
            at += kFactors.size();
        } else {
            // An error in a factor grows with the distance from the origin, so these get more places.
            at = putOperands(at, {matrix.a, matrix.b, matrix.c, matrix.d}, 6);
        }
        return withOperator(putPlaces(at, {translation}), op);
    });
}

void Content::putColor(const Color& color, bool stroking) {
    const auto& c = color.components;
    switch (color.space) {
    case ColorSpace::Gray: return put({c[0]}, stroking ? "G" : "g", 4);
    case ColorSpace::RGB: return put({c[0], c[1], c[2]}, stroking ? "RG" : "rg", 4);
    case ColorSpace::CMYK: return put({c[0], c[1], c[2], c[3]}, stroking ? "K" : "k", 4);
    }
}

void Content::putResource(char kind, Ref object, std::vector<Ref>& used) {
    used.push_back(object);
    operators_.append({'/', kind});
    appendInteger(operators_, object.number);
    operators_ += ' ';
}

void Content::enterText() {
    state_.savedAt = kNowhere;
    if (change(inText_, true)) put("BT");
}

void Content::leaveText() {
    placement_.reset();
    line_.reset();
    if (change(inText_, false)) put("ET");
}

void Content::closeBracket() {
    leaveText();
    const Bracket& bracket = brackets_.back();
    if (bracket) {
        state_ = *bracket;
        state_.savedAt = kNowhere;  // it has placed what the restored state held
    }
    put(bracket ? "Q" : "EMC");
    brackets_.pop_back();
}

}  // namespace zpdf
