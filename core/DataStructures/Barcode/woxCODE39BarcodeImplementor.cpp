#include "core/DataStructures/Barcode/woxCODE39BarcodeImplementor.h"

#include <iterator>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"

WOX_POOL_SERVICE(woxCODE39BarcodeImplementor, CODE39BarcodeImplementor, DS_CODE39_IMPLEMENTOR);

namespace {

/// The data characters in the order of their values.
constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr std::string_view kPatterns[] = {
    "NNNWWNWNN", "WNNWNNNNW", "NNWWNNNNW", "WNWWNNNNN", "NNNWWNNNW", "WNNWWNNNN", "NNWWWNNNN", "NNNWNNWNW", "WNNWNNWNN",
    "NNWWNNWNN", "WNNNNWNNW", "NNWNNWNNW", "WNWNNWNNN", "NNNNWWNNW", "WNNNWWNNN", "NNWNWWNNN", "NNNNNWWNW", "WNNNNWWNN",
    "NNWNNWWNN", "NNNNWWWNN", "WNNNNNNWW", "NNWNNNNWW", "WNWNNNNWN", "NNNNWNNWW", "WNNNWNNWN", "NNWNWNNWN", "NNNNNNWWW",
    "WNNNNNWWN", "NNWNNNWWN", "NNNNWNWWN", "WWNNNNNNW", "NWWNNNNNW", "WWWNNNNNN", "NWNNWNNNW", "WWNNWNNNN", "NWWNWNNNN",
    "NWNNNNWNW", "WWNNNNWNN", "NWWNNNWNN", "NWNWNWNNN", "NWNWNNNWN", "NWNNNWNWN", "NNNWNWNWN",
};
static_assert(std::size(kPatterns) == kCharacters.size());

constexpr char kStartStop = '*';
constexpr std::string_view kStartStopPattern = "NWNNWNWNN";
constexpr char kGap = 'N';
constexpr int kNarrowElements = 6;
constexpr int kWideElements = 3;
constexpr double kDefaultNarrowInches = 0.00745;

/// A run of ASCII bytes that is written as a shift character and a run of letters.
struct ShiftRun {
    char first;
    char last;
    char shift;
    char firstLetter;
};

constexpr ShiftRun kShiftRuns[] = {
    {0, 0, '%', 'U'},     {1, 26, '$', 'A'},    {27, 31, '%', 'A'},   {'!', ':', '/', 'A'}, {';', '?', '%', 'F'},
    {'@', '@', '%', 'V'}, {'[', '_', '%', 'K'}, {'`', '`', '%', 'W'}, {'a', 'z', '+', 'A'}, {'{', 127, '%', 'P'},
};

bool appendShifted(std::string& text, char byte) {
    for (const ShiftRun& run : kShiftRuns) {
        if (byte < run.first || byte > run.last) continue;
        text += {run.shift, static_cast<char>(run.firstLetter + (byte - run.first))};
        return true;
    }
    return false;
}

std::string elementsOf(std::string_view characters) {
    std::string elements(kStartStopPattern);
    for (const char character : characters) {
        elements += kGap;
        elements += woxCODE39BarcodeImplementor::getPattern(character);
    }
    elements += kGap;
    return elements += kStartStopPattern;
}

/// The gaps between the characters are not counted.
double lengthInInches(const woxBarcodeObject& barcode, size_t characterCount) {
    const int barWidth = barcode.getBarWidth();
    const double narrow = barWidth == woxBarcodeObject::kDefaultBarWidth ? kDefaultNarrowInches : barWidth / 1000.0;
    return static_cast<double>(characterCount) * narrow * (kNarrowElements + kWideElements * barcode.getWeNeRatio());
}

}  // namespace

int woxCODE39BarcodeImplementor::generateCheckSum(const char* data) {
    if (!data || isExtendedCode39(data)) return -1;
    size_t sum = 0;
    for (const char character : std::string_view(data)) sum += kCharacters.find(character);
    return static_cast<int>(sum % kCharacters.size());
}

woxBarcodeImplementor::Result woxCODE39BarcodeImplementor::generatePrintData(const woxBarcodeObject* barcode,
                                                                             woxBarcodeSymbol* symbol,
                                                                             woxBarcodePrint& print) {
    if (!barcode || !symbol) return kFailed;
    const char* name = barcode->getName() ? barcode->getName() : "None";

    if (symbol->isSuppressBlanks()) {
        symbol->setDataLength(static_cast<int>(symbol->getDataView().find_last_not_of(" \t\n\v\f\r") + 1));
    }
    if (symbol->getDataLength() == 0) {
        warnLineAndLog(LogFlag::General, "Code39 Barcode Symbol Data is NULL. Object Name:%s", name);
        return kFailed;
    }
    std::optional<std::string> characters = combineDataWithShiftChars(symbol->getDataView());
    if (!characters) {
        warnLineAndLog(LogFlag::General, "Code39 Barcode Symbol Data has characters that are not ASCII. Object Name:%s",
                       name);
        return kFailed;
    }

    print.checkValue = 0;
    if (barcode->getModifier() == barcodeModifier::kCode39CheckDigit) {
        print.checkValue = generateCheckSum(characters->c_str());
        *characters += getASCIIChar(print.checkValue);
    }
    print.data = elementsOf(*characters);

    const double length = lengthInInches(*barcode, characters->size() + 2);
    const int unitsPerInch = barcode->getUnitsPerInch();
    const int barHeight = barcode->getBarHeight();
    print.width = static_cast<float>(length * unitsPerInch);
    print.height = static_cast<float>(
        barHeight == woxBarcodeObject::kDefaultBarHeight ? defaultHeight(length) * unitsPerInch : barHeight);
    return kGenerated;
}

char woxCODE39BarcodeImplementor::getASCIIChar(int value) {
    return kCharacters.at(value);
}

bool woxCODE39BarcodeImplementor::isExtendedCode39(std::string_view data) {
    return data.find_first_not_of(kCharacters) != std::string_view::npos;
}

std::optional<std::string> woxCODE39BarcodeImplementor::combineDataWithShiftChars(std::string_view data) {
    std::string text;
    for (const char byte : data) {
        if (kCharacters.find(byte) != std::string_view::npos) {
            text += byte;
        } else if (!appendShifted(text, byte)) {
            return std::nullopt;
        }
    }
    return text;
}

std::string_view woxCODE39BarcodeImplementor::getPattern(char character) {
    if (character == kStartStop) return kStartStopPattern;
    const size_t value = kCharacters.find(character);
    return value == std::string_view::npos ? std::string_view() : kPatterns[value];
}
