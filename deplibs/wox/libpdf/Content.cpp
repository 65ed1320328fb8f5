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

/// Writes the operator after its operands, and the end of its line.
char* withOperator(char* at, std::string_view op) {
    // Operators are a few letters: a call to copy them would cost more.
    for (const char letter : op) *at++ = letter;
    *at++ = '\n';
    return at;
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
    put("scn");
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
    putPlaces({fromOrigin(p)}, "m");
}

void Content::lineTo(Point p) {
    putPlaces({fromOrigin(p)}, "l");
}

void Content::curveTo(Point control1, Point control2, Point end) {
    putPlaces({fromOrigin(control1), fromOrigin(control2), fromOrigin(end)}, "c");
}

void Content::rectangle(Point corner, double width, double height) {
    beginPath(corner);
    const Place at = fromOrigin(corner);
    put({toPoints(at.x), toPoints(at.y), width, height}, "re");
}

void Content::closePath() {
    put("h");
}

void Content::stroke() {
    endPathObject();
    put("S");
}

void Content::fill(FillRule rule) {
    endPathObject();
    put(rule == FillRule::EvenOdd ? "f*" : "f");
}

void Content::fillAndStroke(FillRule rule) {
    endPathObject();
    put(rule == FillRule::EvenOdd ? "B*" : "B");
}

void Content::clip(FillRule rule) {
    endPathObject();
    put(rule == FillRule::EvenOdd ? "W* n" : "W n");
}

void Content::endPath() {
    endPathObject();
    put("n");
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
    enterText();
    putResource(kFont, font, fonts_);
    // Producers write sizes such as 10.9091 of their scaled faces; fewer places would set the text off its widths.
    put({size}, "Tf", 4);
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
    putMatrix(matrix, "Tm");
}

void Content::showText(std::string_view codes) {
    constexpr std::string_view kShow = "Tj";
    append(stringRoom(codes) + kShow.size() + 1,
           [&](char* at) { return withOperator(formatString(at, codes), kShow); });
}

void Content::showText(std::string_view codes, size_t codeSize, std::span<const double> extraAdvances) {
    constexpr double kVisible = 0.05;
    const auto isVisible = [](double advance) { return std::abs(advance) >= kVisible; };
    extraAdvances = extraAdvances.first(std::min(extraAdvances.size(), codes.size() / codeSize));
    const auto moves = static_cast<size_t>(std::ranges::count_if(extraAdvances, isVisible));
    if (moves == 0) return showText(codes);

    // Each move may split the codes once more, and adds the parentheses of a string.
    constexpr std::string_view kShow = "]TJ";
    append(1 + stringRoom(codes) + moves * (2 + kRealRoom) + kShow.size() + 1, [&](char* at) {
        *at++ = '[';
        size_t shown = 0;
        for (size_t i = 0; i < extraAdvances.size(); ++i) {
            if (!isVisible(extraAdvances[i])) continue;
            const size_t end = (i + 1) * codeSize;
            at = formatString(at, codes.substr(shown, end - shown));
            if (std::abs(extraAdvances[i]) > kLargestPdfA1Real) exceedsRealLimit_ = true;
            at = formatReal(at, -extraAdvances[i], 1);
            shown = end;
        }
        if (shown < codes.size()) at = formatString(at, codes.substr(shown));
        return withOperator(at, kShow);
    });
}

void Content::showText(std::string_view codes, size_t codeSize, std::span<const double> extraAdvances,
                       std::u32string_view actualText) {
    operators_ += "/Span<</ActualText <FEFF";
    appendHex(operators_, toUtf16(actualText));
    operators_ += ">>>BDC\n";
    showText(codes, codeSize, extraAdvances);
    put("EMC");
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
    if (std::exchange(inPath_, true) || !std::exchange(state_.mayMoveOrigin, false)) return;
    Place& origin = state_.origin;
    const Place at{toPlace(p.x), toPlace(p.y)};
    if (at.x == origin.x && at.y == origin.y) return;
    operators_ += "1 0 0 1 ";
    putPlaces({{at.x - origin.x, at.y - origin.y}}, "cm");
    origin = at;
}

Content::Place Content::fromOrigin(Point p) const {
    return {toPlace(p.x) - state_.origin.x, toPlace(p.y) - state_.origin.y};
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
        if (std::abs(operand) > kLargestPdfA1Real) exceedsRealLimit_ = true;
        at = formatReal(at, operand, decimals);
        *at++ = ' ';
    }
    return at;
}

char* Content::putPlaces(char* at, std::initializer_list<Place> positions) {
    constexpr auto kLargestPlace = static_cast<int64_t>(kLargestPdfA1Real * kPlaces);
    for (const Place& position : positions) {
        for (const int64_t place : {position.x, position.y}) {
            if (place > kLargestPlace || place < -kLargestPlace) exceedsRealLimit_ = true;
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
    if (change(inText_, true)) put("BT");
}

void Content::leaveText() {
    if (change(inText_, false)) put("ET");
}

void Content::closeBracket() {
    leaveText();
    const Bracket& bracket = brackets_.back();
    if (bracket) state_ = *bracket;
    put(bracket ? "Q" : "EMC");
    brackets_.pop_back();
}

}  // namespace zpdf
