// The Font Index and Font Name Map fields: the metrics and the PostScript name of each character.

#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>

#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/Parser/woxAFPFontParser.h"

namespace {

/// A Font Index group holds at least the GCGID and the increment.
constexpr size_t kShortestIndexGroup = 10;
constexpr size_t kNameMapGroupSize = 12;

/// A group of the Font Index. What a short group leaves out is 0.
struct IndexGroup {
    IndexGroup(std::string id, woxByteReader values)
        : gcgid(std::move(id)),
          increment(values.u16()),
          ascender(values.s16()),
          descender(values.s16()),
          firstReserved(values.u16()),
          pattern(values.u16()),
          aSpace(values.s16()),
          bSpace(values.u16()),
          cSpace(values.s16()),
          secondReserved(values.u16()),
          baselineOffset(values.s16()) {}

    int sumOfSpaces() const { return aSpace + bSpace + cSpace; }

    // In the order of the field.
    std::string gcgid;
    uint16_t increment;
    int16_t ascender;
    int16_t descender;
    uint16_t firstReserved;
    uint16_t pattern;
    int16_t aSpace;
    uint16_t bSpace;
    int16_t cSpace;
    uint16_t secondReserved;
    int16_t baselineOffset;
};

void fillCharacter(woxFontMetrics& metrics, size_t slot, WOX_FONTLIB_ORIENTATION rotation, const IndexGroup& group) {
    if (slot >= metrics.getCharMetricsArr().size()) return;
    if (!metrics.getCharMetricsArr()[slot]) metrics.setCharMetricsAt(slot, std::make_unique<woxAFPCharMetrics>());

    auto& character = static_cast<woxAFPCharMetrics&>(*metrics.getCharMetricsArr()[slot]);
    character.setId(rotation, group.gcgid.c_str());
    character.setWidth(rotation, group.increment);
    character.setAscender(rotation, group.ascender);
    character.setDescender(rotation, group.descender);
    character.setASpace(rotation, group.aSpace);
    character.setBSpace(rotation, group.bSpace);
    character.setCSpace(rotation, group.cSpace);
    character.setBaselineOffset(rotation, group.baselineOffset);
    if (!character.getFontGlyph()) {
        character.setGlyphIndex(group.pattern);
        character.setFontGlyph(metrics.getFontGlyph(group.pattern));
    }
}

/// The Font Index as a table in the log, with a footnote for each kind of oddity in it.
class IndexTable {
public:
    explicit IndexTable(const woxFontTrace& trace) : trace_(trace) {
        constexpr size_t kWidth = 93;
        trace.rule('=', kWidth);
        trace.lines({"Conventions :", "GCGID       : Global Character Global IDentifier",
                     "CharInc     : Character Increment", "AscendHt    : Ascender Height",
                     "DescendDp   : Descender Depth", "FNMCnt      : Font Patterns Map Index",
                     "BaseOset    : Baseline offset"});
        trace.rule('=', kWidth);
        trace.line("GCGID     CharInc  AscendHt  DescendDp  FNMCnt  ASpace  BSpace  CSpace  ABCSpaceSum  BaseOset");
    }

    void addRow(const IndexGroup& group) {
        noAscender_ |= group.ascender == 0;
        noDescender_ |= group.descender == 0;
        firstReserved_ |= group.firstReserved != 0;
        secondReserved_ |= group.secondReserved != 0;
        if (!trace_) return;

        mismatch_ |= group.increment != group.sumOfSpaces();
        trace_.line("%s  % 7d  % 8d  % 9d  % 6d  % 6d  % 6d  % 6d  % 11d  % 8d%s", group.gcgid.c_str(), group.increment,
                    group.ascender, group.descender, group.pattern, group.aSpace, group.bSpace, group.cSpace,
                    group.sumOfSpaces(), group.baselineOffset, marksOf(group).c_str());
    }

    /// All but the first are written at any level.
    void logFootnotes(woxLogStream& log) const {
        const std::pair<bool, const char*> footnotes[] = {
            {mismatch_, "'*' => Warning! Mismatch between character increment and sum of A, B and C spaces"},
            {noAscender_,
             "'A' => Warning! Invalid Ascender Height value, using Maximum Ascender Height given in Font Position SFI"},
            {noDescender_,
             "'D' => Warning! Invalid Descender Depth value, using Maximum Descender Depth given in Font Position SFI"},
            {firstReserved_, "'R1' => Warning! Invalid reserved bytes (14-15)"},
            {secondReserved_, "'R2' => Warning! Invalid reserved bytes (24-25)"},
        };
        for (const auto& [occurred, text] : footnotes) {
            if (occurred) log.logInfo("%s", text);
        }
    }

private:
    static std::string marksOf(const IndexGroup& group) {
        std::string marks;
        if (group.increment != group.sumOfSpaces()) marks += " *";
        if (group.ascender == 0) marks += " A";
        if (group.descender == 0) marks += " D";
        if (group.firstReserved != 0) marks += formatText(" R1(0x%04X)", group.firstReserved);
        if (group.secondReserved != 0) marks += formatText(" R2(0x%04X)", group.secondReserved);
        return marks;
    }

    const woxFontTrace& trace_;
    bool mismatch_ = false;
    bool noAscender_ = false;
    bool noDescender_ = false;
    bool firstReserved_ = false;
    bool secondReserved_ = false;
};

/// One half of the groups of a name map, with the names of its id types 1 to 5.
struct NameMapPart {
    const char* ordinal;
    const char* idTypes[5];
};

constexpr NameMapPart kNameMapParts[] = {
    {"First",
     {"ISO Registered EBCDIC Glyph ID", "IBM Registered EBCDIC GCGID", "Font Specific ASCII Character Name",
      "Font Specific Binary Glyph Index", "CMap Binary Code Point"}},
    {"Second",
     {"ISO Registered EBCDIC Glyph ID", "IBM Registered EBCDIC GCGID", "Font Specific (Adobe)ASCII Character Name",
      "Font Specific (Adobe CID)Binary Glyph Index", "CMap Binary Code Point"}},
};

bool readIdType(woxByteReader& reader, const NameMapPart& part, const woxFontTrace& trace) {
    const uint8_t type = reader.u8();
    if (reader.overran()) return false;
    if (type < 1 || type > std::size(part.idTypes)) {
        trace.line("Warning! Illegal Graphic Character ID Type of %s Repeating Group : 0x%x", part.ordinal, type);
        return false;
    }
    trace.line("Graphic Character ID Type (0x%x) of %s Repeating Group : %s", type, part.ordinal,
               part.idTypes[type - 1]);
    return true;
}

/// The ASCII name behind a length byte that counts itself; nothing unless all of it lies in the map.
std::optional<std::string> countedNameAt(woxByteSpan map, uint64_t offset) {
    const auto length = readBigEndian<uint8_t>(map, offset);
    if (!length || !hasBytes(map, offset, *length)) return std::nullopt;
    return std::string(asText(clampedSpan(map.subspan(offset, *length), 1)));
}

std::unordered_map<std::string, woxAFPCharMetrics*> charactersByUpperCaseId(const woxFontMetrics& metrics) {
    std::unordered_map<std::string, woxAFPCharMetrics*> characters;
    for (const auto& character : metrics.getCharMetricsArr()) {
        if (!character || !character->getId()) continue;
        characters.try_emplace(upperCase(character->getId()), static_cast<woxAFPCharMetrics*>(character.get()));
    }
    return characters;
}

}  // namespace

void woxAFPFontParser::fontIndex(int position) {
    traceField("FNI", "Font Index");
    IndexTable table(trace_);
    const size_t groupSize = getFNIRGLength();
    if (groupSize < kShortestIndexGroup) return;

    const size_t count = fieldData().size() / groupSize;
    if (metrics_->getCharMetricsCount() == 0) metrics_->setCharMetricsCount(count);
    const bool hasRotation = position < std::ssize(metrics_->getOrnSequence());
    for (size_t slot = 0; slot < count; ++slot) {
        const woxByteSpan bytes = fieldData().subspan(slot * groupSize, groupSize);
        const IndexGroup group(nameAt(bytes, 0), woxByteReader(bytes.subspan(kNameSize)));
        if (hasRotation) fillCharacter(*metrics_, slot, rotationAt(position), group);
        table.addRow(group);
    }
    if (getLogStream()) table.logFootnotes(*getLogStream());
}

void woxAFPFontParser::fontNameMap() {
    traceField("FNN", "Font Name Map");
    trace_.line("Available Bytes:%d", static_cast<int>(fieldData().size()));
    appendBytes(nameMap_, fieldData());
}

void woxAFPFontParser::parseFNNData() {
    if (nameMap_.empty()) {
        trace_.line("FNN Data is null");
        warn("Warning! Font Name Map Data for resource %s is null\n", shownName());
        return;
    }

    woxByteReader reader(nameMap_);
    for (const NameMapPart& part : kNameMapParts) {
        if (!readIdType(reader, part, trace_)) return;
    }
    if (metrics_->getCharMetricsCount() == 0) {
        trace_.line("Warning! Character Metrics object array is null");
        warn("Warning! Character Metrics object array is null for resource %s\n", shownName());
    }
    trace_.line("Mapping between GCGID Name and Tech.Specific Name");
    trace_.rule('-', 49);
    if (getFNNRGLength() >= kNameMapGroupSize) mapCharacterNames(reader.rest());
}

void woxAFPFontParser::mapCharacterNames(woxByteSpan groups) {
    const auto characters = charactersByUpperCaseId(*metrics_);
    for (size_t i = 0; i < getFNNNameCount(); ++i) {
        const woxByteSpan group = clampedSpan(groups, i * getFNNRGLength(), kNameMapGroupSize);
        const auto offset = readBigEndian<uint32_t>(group, kNameSize);
        if (!offset) return;

        const std::string gcgid = nameAt(group, 0);
        const auto name = countedNameAt(nameMap_, *offset);
        trace_.line("GCGID:>%-8s< Offset:%04d Length:%02d Name:>%s<", gcgid.c_str(), *offset,
                    readBigEndian<uint8_t>(nameMap_, *offset).value_or(0), name ? name->c_str() : "");

        if (const auto found = characters.find(upperCase(gcgid)); found != characters.end()) {
            if (name) found->second->setPSName(name->c_str());
        } else {
            warn("Warning! Character Metrics Object is null for character %s for resource %s\n", gcgid.c_str(),
                 shownName());
            trace_.line("Warning! Character Metrics Object is null for character %s for resource %s ", gcgid.c_str(),
                        shownName());
        }
    }
}
