#include "deplibs/wox/libfont/DataStructures/woxAFPCIDFontData.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/Base/woxLogStream.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

constexpr size_t kMaxFontNames = 4096;
constexpr size_t npos = std::string_view::npos;

bool contains(std::string_view line, std::string_view text) {
    return line.find(text) != npos;
}

int toInt(std::string_view digits) {
    return static_cast<int>(std::clamp<long>(std::strtol(std::string(digits).c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

/// The number of a line such as "2 usefont".
std::optional<int> operandOf(std::string_view line, std::string_view keyword) {
    line = trimmed(line, " ");
    const size_t blank = line.find(' ');
    if (blank == npos || !line.substr(blank + 1).starts_with(keyword)) return std::nullopt;
    const std::string word(line.substr(0, blank));
    return woxUtils::isInt(word.c_str()) ? std::optional(toInt(word)) : std::nullopt;
}

/// Consumes the line up to the end of its next "<hex>".
std::optional<uint16_t> takeCodePoint(std::string_view& line) {
    const size_t open = line.find('<');
    const size_t close = line.find('>', open);
    if (close == npos) return std::nullopt;
    const std::string digits(line.substr(open + 1, close - open - 1));
    line.remove_prefix(close + 1);
    return static_cast<uint16_t>(woxUtils::strToHex(digits.c_str()));
}

/// Reads the PostScript-like description of a rearranged font, which has one statement on each line:
///
///     ... StartRearrangedFont
///     [
///     /Template
///     /Component
///     ] beginrearrangedfont
///     1 usefont
///     1 beginbfrange
///     <4141> <4150> 32
///     endbfrange
///     endrearrangedfont
class DescriptionReader {
public:
    DescriptionReader(const _cid_font_entity_list& entities, std::unique_ptr<_cid_rearranged_font>& font,
                      woxLogStream* log)
        : entities_(entities), font_(font), log_(log && log->wants(LogFlag::FontResources) ? log : nullptr) {}

    void read(const _cid_font_entity& description) {
        trace("Rearranged Font Data:");
        // The last byte is a terminator, whatever its value.
        std::string_view text = asText(description.data).substr(0, description.data.size() - 1);
        text = text.substr(0, text.find('\0'));

        for (size_t end; (end = text.find('\n')) != npos; text.remove_prefix(end + 1)) {
            const std::string_view line = text.substr(0, end);
            if (contains(line, "endrearrangedfont")) break;
            readPreamble(line, description.name);
            if (started_ && !inFontArray_ && !names_.empty()) readMapping(line);
        }
    }

private:
    /// What "endbfrange" forgets.
    struct Block {
        bool open = false;
        int fontIndex = 0;
        const _cid_font_entity* entity = nullptr;
        uint16_t number = 0;
        int announcedLines = 0;
        uint16_t lines = 0;
    };

    void readPreamble(std::string_view line, const std::string& fontName) {
        if (started_ && contains(line, "[")) {
            inFontArray_ = true;
            trace(" Font names Array");
            trace(" Index  Font name");
        }
        if (inFontArray_ && contains(line, "/")) addFontName(line.substr(line.find('/') + 1));
        if (names_.empty() && !inFontArray_ && contains(line, "StartRearrangedFont")) started_ = true;
        if (!names_.empty() && inFontArray_ && contains(line, "beginrearrangedfont")) {
            inFontArray_ = false;
            if (!font_) font_ = std::make_unique<_cid_rearranged_font>(fontName, static_cast<uint16_t>(names_.size()));
        }
    }

    void addFontName(std::string_view name) {
        if (name.ends_with('\r')) name.remove_suffix(1);
        const bool fits = names_.size() < kMaxFontNames;
        trace(" %03d    %s", fits ? static_cast<int>(names_.size()) : -1, std::string(name).c_str());
        if (fits) names_.emplace_back(name);
    }

    void readMapping(std::string_view line) {
        if (const auto index = operandOf(line, "usefont")) useFont(*index);
        if (contains(line, "endbfrange")) endBlock();
        if (block_.open) readRange(line);
        if (contains(line, "beginbfrange")) beginBlock(operandOf(line, "beginbfrange"));
    }

    bool hasFontName() const { return block_.fontIndex >= 0 && block_.fontIndex < std::ssize(names_); }
    const char* fontName() const { return hasFontName() ? names_[block_.fontIndex].c_str() : "null"; }

    void useFont(int index) {
        block_.fontIndex = index;
        trace("Using font: %03d=>%s", index, fontName());
        // The first name is the template, which is no component.
        if (index > 0 && hasFontName()) block_.entity = entities_.getPFBDataEntity(fontName());
    }

    void beginBlock(std::optional<int> announcedLines) {
        block_.open = true;
        if (!announcedLines) return;
        block_.announcedLines = *announcedLines;
        trace("BFRange: Font=%s Count=%03d", fontName(), block_.announcedLines);
        if (font_) {
            const int number = font_->addBFRange(block_.entity, static_cast<uint16_t>(block_.announcedLines));
            block_.number = static_cast<uint16_t>(number);
        }
        trace(" Range    DBStart    DBEnd    SBStart");
    }

    void readRange(std::string_view line) {
        const auto start = takeCodePoint(line);
        const auto end = takeCodePoint(line);
        if (!start || !end) return;

        line = trimmed(line, " \t");
        const auto singleStart = static_cast<uint8_t>(toInt(line.substr(0, line.find_first_not_of("0123456789"))));
        trace(" %04d     %04X       %04X     %03d", ++block_.lines, *start, *end, singleStart);
        if (font_) font_->addRange(block_.number, *start, *end, singleStart);
    }

    void endBlock() {
        if (const _cid_raf_bfrange* block = font_ ? font_->getBFRange(block_.number) : nullptr) {
            const auto& bounds = block->getBounds();
            trace(" Double byte: Min=%04X(%d) Max=%04X(%d) SingleByte: Min=%d Max=%d", bounds.minDoubleByte,
                  bounds.minDoubleByte, bounds.maxDoubleByte, bounds.maxDoubleByte, bounds.minSingleByte,
                  bounds.maxSingleByte);
        }
        block_ = {};
    }

    [[gnu::format(printf, 2, 3)]] void trace(const char* format, ...) const {
        if (!log_) return;
        va_list values;
        va_start(values, format);
        log_->logInfoList(format, values);
        va_end(values);
    }

    const _cid_font_entity_list& entities_;
    std::unique_ptr<_cid_rearranged_font>& font_;
    woxLogStream* log_;
    bool started_ = false;
    bool inFontArray_ = false;
    std::vector<std::string> names_;
    Block block_;
};

}  // namespace

int woxAFPCIDFontData::processRearrangedFont() {
    if (entities_.isEmpty()) return kNoEntities;
    const _cid_font_entity* description = entities_.getRearrangedFontEntity();
    if (!description) return kNoRearrangedFont;

    DescriptionReader(entities_, rearranged_, getLogStream()).read(*description);
    return 0;
}
