#include "deplibs/wox/libpdf/Content.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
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
    return std::llround(std::isnan(position) ? 0 : std::clamp(position, -kLargest, kLargest) * kPlaces);
}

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
    put({}, "q");
}

void Content::restore() {
    if (!brackets_.empty() && brackets_.back()) closeBracket();
}

void Content::transform(const Matrix& matrix) {
    leaveText();
    putMatrix(fromOrigin(matrix), "cm");
    // What follows is in the space of the matrix, from its origin.
    state_.origin = {};
    state_.mayMoveOrigin = false;
}

void Content::setFillColor(const Color& color) {
    if (change(state_.fillColor, color)) putColor(color, false);
}

void Content::setStrokeColor(const Color& color) {
    if (change(state_.strokeColor, color)) putColor(color, true);
}

void Content::setFillPattern(Ref pattern) {
    state_.fillColor.reset();
    operators_ += "/Pattern cs ";
    putResource(kPattern, pattern, patterns_);
    put({}, "scn");
}

void Content::setLineWidth(double width) {
    if (change(state_.lineWidth, width)) put({width}, "w");
}

void Content::setLineCap(LineCap cap) {
    if (change(state_.lineCap, cap)) put({static_cast<double>(toNumber(cap))}, "J");
}

void Content::setLineJoin(LineJoin join) {
    if (change(state_.lineJoin, join)) put({static_cast<double>(toNumber(join))}, "j");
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
    operators_ += '[';
    for (size_t i = 0; i < dash.size(); ++i) {
        if (i > 0) operators_ += ' ';
        if (std::abs(dash[i]) > kLargestPdfA1Real) exceedsRealLimit_ = true;
        appendReal(operators_, dash[i]);
    }
    operators_ += ']';
    put({phase}, "d");
}

void Content::moveTo(Point p) {
    beginPath(p);
    p = fromOrigin(p);
    put({p.x, p.y}, "m");
}

void Content::lineTo(Point p) {
    p = fromOrigin(p);
    put({p.x, p.y}, "l");
}

void Content::curveTo(Point control1, Point control2, Point end) {
    control1 = fromOrigin(control1);
    control2 = fromOrigin(control2);
    end = fromOrigin(end);
    put({control1.x, control1.y, control2.x, control2.y, end.x, end.y}, "c");
}

void Content::rectangle(Point corner, double width, double height) {
    beginPath(corner);
    corner = fromOrigin(corner);
    put({corner.x, corner.y, width, height}, "re");
}

void Content::closePath() {
    put({}, "h");
}

void Content::stroke() {
    endPathObject();
    put({}, "S");
}

void Content::fill(FillRule rule) {
    endPathObject();
    put({}, rule == FillRule::EvenOdd ? "f*" : "f");
}

void Content::fillAndStroke(FillRule rule) {
    endPathObject();
    put({}, rule == FillRule::EvenOdd ? "B*" : "B");
}

void Content::clip(FillRule rule) {
    endPathObject();
    put({}, rule == FillRule::EvenOdd ? "W* n" : "W n");
}

void Content::endPath() {
    endPathObject();
    put({}, "n");
}

void Content::drawImage(Ref image, const Matrix& placement) {
    save();
    transform(placement);
    putResource(kImage, image, images_);
    put({}, "Do");
    restore();
}

void Content::setFont(Ref font, double size) {
    const bool otherFont = change(state_.font, font);
    if (!change(state_.fontSize, size) && !otherFont) return;
    enterText();
    putResource(kFont, font, fonts_);
    put({size}, "Tf");
}

void Content::setCharacterSpacing(double spacing) {
    if (change(state_.characterSpacing, spacing)) put({spacing}, "Tc", 4);
}

void Content::setWordSpacing(double spacing) {
    if (change(state_.wordSpacing, spacing)) put({spacing}, "Tw", 4);
}

void Content::setTextRender(TextRender render) {
    if (change(state_.textRender, render)) put({static_cast<double>(render)}, "Tr", 0);
}

void Content::setTextMatrix(const Matrix& matrix) {
    enterText();
    putMatrix(fromOrigin(matrix), "Tm");
}

void Content::showText(std::string_view codes) {
    appendString(operators_, codes);
    put({}, "Tj");
}

void Content::showText(std::string_view codes, size_t codeSize, std::span<const double> extraAdvances) {
    constexpr double kVisible = 0.05;
    const auto isVisible = [](double advance) { return std::abs(advance) >= kVisible; };
    extraAdvances = extraAdvances.first(std::min(extraAdvances.size(), codes.size() / codeSize));
    if (std::ranges::none_of(extraAdvances, isVisible)) return showText(codes);

    operators_ += '[';
    size_t shown = 0;
    for (size_t i = 0; i < extraAdvances.size(); ++i) {
        if (!isVisible(extraAdvances[i])) continue;
        const size_t end = (i + 1) * codeSize;
        appendString(operators_, codes.substr(shown, end - shown));
        if (std::abs(extraAdvances[i]) > kLargestPdfA1Real) exceedsRealLimit_ = true;
        appendReal(operators_, -extraAdvances[i], 1);
        shown = end;
    }
    if (shown < codes.size()) appendString(operators_, codes.substr(shown));
    put({}, "]TJ");
}

void Content::showText(std::string_view codes, size_t codeSize, std::span<const double> extraAdvances,
                       std::u32string_view actualText) {
    operators_ += "/Span<</ActualText <FEFF";
    appendHex(operators_, toUtf16(actualText));
    operators_ += ">>>BDC\n";
    showText(codes, codeSize, extraAdvances);
    put({}, "EMC");
}

void Content::beginTagged(std::string_view structureType, int id) {
    leaveText();
    brackets_.emplace_back();
    appendName(operators_, structureType);
    operators_ += Dict().set("MCID", id).notation();
    put({}, " BDC");
}

void Content::beginArtifact() {
    leaveText();
    brackets_.emplace_back();
    put({}, "/Artifact BMC");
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
    if (std::exchange(inPath_, true) || !std::exchange(state_.mayMoveOrigin, false)) return;
    Place& origin = state_.origin;
    const Place at{toPlace(p.x), toPlace(p.y)};
    if (at.x == origin.x && at.y == origin.y) return;
    operators_ += "1 0 0 1 ";
    put({toPoints(at.x - origin.x), toPoints(at.y - origin.y)}, "cm");
    origin = at;
}

Point Content::fromOrigin(Point p) const {
    return {toPoints(toPlace(p.x) - state_.origin.x), toPoints(toPlace(p.y) - state_.origin.y)};
}

Matrix Content::fromOrigin(const Matrix& matrix) const {
    const Point translation = fromOrigin(Point{matrix.e, matrix.f});
    return {matrix.a, matrix.b, matrix.c, matrix.d, translation.x, translation.y};
}

void Content::put(std::initializer_list<double> operands, std::string_view op, int decimals) {
    putOperands(operands, decimals);
    operators_.append(op) += '\n';
}

void Content::putOperands(std::initializer_list<double> operands, int decimals) {
    constexpr size_t kMostOperands = 6;
    char text[kMostOperands * (kRealRoom + 1)];
    char* end = text;
    for (const double* operand = operands.begin(); operand != operands.end(); ++operand) {
        if (std::end(text) - end < static_cast<ptrdiff_t>(kRealRoom + 1)) {
            operators_.append(text, static_cast<size_t>(end - text));
            end = text;
        }
        if (std::abs(*operand) > kLargestPdfA1Real) exceedsRealLimit_ = true;
        end = formatReal(end, *operand, decimals);
        *end++ = ' ';
    }
    operators_.append(text, static_cast<size_t>(end - text));
}

void Content::putMatrix(const Matrix& matrix, std::string_view op) {
    // Most matrices only move, and their factors, written as such, need no formatting.
    if (matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1) {
        operators_ += "1 0 0 1 ";
    } else {
        // An error in a factor grows with the distance from the origin, so these get more places.
        putOperands({matrix.a, matrix.b, matrix.c, matrix.d}, 6);
    }
    put({matrix.e, matrix.f}, op);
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
    if (change(inText_, true)) put({}, "BT");
}

void Content::leaveText() {
    if (change(inText_, false)) put({}, "ET");
}

void Content::closeBracket() {
    leaveText();
    const Bracket& bracket = brackets_.back();
    if (bracket) state_ = *bracket;
    put({}, bracket ? "Q" : "EMC");
    brackets_.pop_back();
}

}  // namespace zpdf
