#include "deplibs/wox/libioca/General/woxFaxCodes.h"

#include <tiffio.h>

#include <span>
#include <string_view>

namespace zioca {
namespace {

// Runs of 0 to 63 pixels.
constexpr std::string_view kWhiteTerminating[] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100"};
constexpr std::string_view kBlackTerminating[] = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",         "0010",
    "00011",        "000101",       "000100",       "0000100",      "0000101",      "0000111",      "00000100",
    "00000111",     "000011000",    "0000010111",   "0000011000",   "0000001000",   "00001100111",  "00001101000",
    "00001101100",  "00000110111",  "00000101000",  "00000010111",  "00000011000",  "000011001010", "000011001011",
    "000011001100", "000011001101", "000001101000", "000001101001", "000001101010", "000001101011", "000011010010",
    "000011010011", "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111", "000001100100",
    "000001100101", "000001010010", "000001010011", "000000100100", "000000110111", "000000111000", "000000100111",
    "000000101000", "000001011000", "000001011001", "000000101011", "000000101100", "000001011010", "000001100110",
    "000001100111"};

// Runs of 64 to 1728 pixels, in steps of 64.
constexpr std::string_view kWhiteMakeUp[] = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",
    "01100101",  "01101000",  "01100111",  "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000",    "010011011"};
constexpr std::string_view kBlackMakeUp[] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",  "000000110100",
    "000000110101",  "0000001101100", "0000001101101", "0000001001010", "0000001001011", "0000001001100",
    "0000001001101", "0000001110010", "0000001110011", "0000001110100", "0000001110101", "0000001110110",
    "0000001110111", "0000001010010", "0000001010011", "0000001010100", "0000001010101", "0000001011010",
    "0000001011011", "0000001100100", "0000001100101"};

// Runs of 1792 to 2560 pixels of either colour.
constexpr std::string_view kCommonMakeUp[] = {
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011", "000000010100", "000000010101",
    "000000010110", "000000010111", "000000011100", "000000011101", "000000011110", "000000011111"};

// Offsets of 1 to 3 pixels.
constexpr std::string_view kVerticalRight[] = {"011", "000011", "0000011"};
constexpr std::string_view kVerticalLeft[] = {"010", "000010", "0000010"};

constexpr int kMakeUpStep = 64;
constexpr int kFirstCommonMakeUp = 1792;

using CodeWords = std::span<const std::string_view>;

constexpr uint32_t kRunStep = kMakeUpStep;
constexpr uint32_t kLongestMakeUp = 2560;
constexpr uint32_t kRepeatedMakeUpFrom = kLongestMakeUp + kRunStep;

/// The length of the make-up code word of `multiple` times 64 pixels, from 1 to 40 times.
constexpr uint32_t makeUpBits(CodeWords makeUp, uint32_t multiple) {
    if (multiple <= makeUp.size()) return static_cast<uint32_t>(makeUp[multiple - 1].size());
    return static_cast<uint32_t>(kCommonMakeUp[multiple - 1 - makeUp.size()].size());
}

/// Enters a code word under every index that begins with it.
template <int Bits>
constexpr void addCode(FaxTable<Bits>& table, std::string_view word, FaxKind kind, int value = 0) {
    size_t first = 0;
    for (size_t bit = 0; bit < word.size(); ++bit) first |= size_t{word[bit] == '1'} << bit;
    for (size_t index = first; index < table.entries.size(); index += size_t{1} << word.size()) {
        table.entries[index] = {kind, static_cast<uint8_t>(word.size()), static_cast<uint16_t>(value)};
    }
}

template <int Bits>
constexpr void addCodes(FaxTable<Bits>& table, CodeWords words, FaxKind kind, int value, int step) {
    for (const std::string_view word : words) {
        addCode(table, word, kind, value);
        value += step;
    }
}

constexpr FaxTable<7> makeModeTable() {
    FaxTable<7> table{};
    addCode(table, "0001", FaxKind::Pass);
    addCode(table, "001", FaxKind::Horizontal);
    addCode(table, "1", FaxKind::Vertical0);
    addCodes(table, kVerticalRight, FaxKind::VerticalRight, 1, 1);
    addCodes(table, kVerticalLeft, FaxKind::VerticalLeft, 1, 1);
    addCode(table, "0000001", FaxKind::Extension);
    addCode(table, "0000000", FaxKind::EndOfLine);
    return table;
}

template <int Bits>
constexpr FaxTable<Bits> makeRunTable(CodeWords terminating, FaxKind terminatingKind, CodeWords makeUp,
                                      FaxKind makeUpKind) {
    FaxTable<Bits> table{};
    addCodes(table, terminating, terminatingKind, 0, 1);
    addCodes(table, makeUp, makeUpKind, kMakeUpStep, kMakeUpStep);
    addCodes(table, kCommonMakeUp, FaxKind::CommonMakeUp, kFirstCommonMakeUp, kMakeUpStep);
    addCode(table, "00000000000", FaxKind::EndOfLine);
    return table;
}

}  // namespace

constinit const FaxTable<7> kFaxMainTable = makeModeTable();
constinit const FaxTable<12> kFaxWhiteTable =
    makeRunTable<12>(kWhiteTerminating, FaxKind::WhiteTerminating, kWhiteMakeUp, FaxKind::WhiteMakeUp);
constinit const FaxTable<13> kFaxBlackTable =
    makeRunTable<13>(kBlackTerminating, FaxKind::BlackTerminating, kBlackMakeUp, FaxKind::BlackMakeUp);

uint32_t runCodeBits(bool black, uint32_t run) {
    const CodeWords terminating = black ? CodeWords(kBlackTerminating) : CodeWords(kWhiteTerminating);
    const CodeWords makeUp = black ? CodeWords(kBlackMakeUp) : CodeWords(kWhiteMakeUp);
    uint32_t bits = 0;
    if (run >= kRepeatedMakeUpFrom) {
        const uint32_t repeats = (run - kRepeatedMakeUpFrom) / kLongestMakeUp + 1;
        bits += repeats * makeUpBits(makeUp, kLongestMakeUp / kRunStep);
        run -= repeats * kLongestMakeUp;
    }
    if (run >= kRunStep) {
        bits += makeUpBits(makeUp, run / kRunStep);
        run %= kRunStep;
    }
    return bits + static_cast<uint32_t>(terminating[run].size());
}

FaxBitReader::FaxBitReader(woxByteSpan data, bool leastSignificantFirst)
    : next_(data.data()), end_(data.data() + data.size()), bitOrder_(TIFFGetBitRevTable(!leastSignificantFirst)) {}

}  // namespace zioca
