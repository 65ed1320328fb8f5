#include "core/DataStructures/Barcode/woxCODE128BarcodeImplementor.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Barcode/woxBarcodeObject.h"

WOX_POOL_SERVICE(woxCODE128BarcodeImplementor, CODE128BarcodeImplementor, DS_CODE128_IMPLEMENTOR);

namespace {

using Charset = woxCODE128BarcodeImplementor::Charset;
using Values = std::optional<std::vector<int>>;

constexpr int kCodeB = 100;
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStop = 106;
constexpr int kCheckModulus = 103;
constexpr int kFirstOfSetB = 32;
constexpr int kLastOfSetB = 127;
constexpr double kDefaultModuleInches = 0.0125;

/// For each value, the widths of its bars and spaces in turn.
constexpr std::string_view kWidths[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};
static_assert(std::size(kWidths) == kStop + 1);

constexpr auto kPatterns = [] {
    constexpr size_t kMostModules = 13;
    std::array<std::array<char, kMostModules + 1>, std::size(kWidths)> patterns{};
    for (size_t value = 0; value < patterns.size(); ++value) {
        size_t module = 0;
        bool isBar = true;
        for (const char width : kWidths[value]) {
            for (int i = 0; i < width - '0'; ++i) patterns[value][module++] = isBar ? 'b' : 's';
            isBar = !isBar;
        }
    }
    return patterns;
}();

/// The modules of a value of 0 to `kStop`.
std::string_view patternOf(int value) {
    const auto& pattern = kPatterns[value];
    return {pattern.data(), static_cast<size_t>(std::find(pattern.begin(), pattern.end(), '\0') - pattern.begin())};
}

bool isAllDigits(std::string_view data) {
    return data.find_first_not_of("0123456789") == std::string_view::npos;
}

int startOf(Charset charset) {
    return charset == Charset::C ? kStartC : kStartB;
}

Values valuesInSetB(std::string_view data) {
    std::vector<int> values;
    for (const unsigned char byte : data) {
        if (byte < kFirstOfSetB || byte > kLastOfSetB) return std::nullopt;
        values.push_back(byte - kFirstOfSetB);
    }
    return values;
}

Values valuesInSetC(std::string_view data) {
    if (!isAllDigits(data)) return std::nullopt;
    std::vector<int> values;
    for (; data.size() >= 2; data.remove_prefix(2)) values.push_back((data[0] - '0') * 10 + (data[1] - '0'));
    if (!data.empty()) values.insert(values.end(), {kCodeB, data[0] - kFirstOfSetB});
    return values;
}

woxBarcodeImplementor::Result appendModules(const Values& values, std::string& modules) {
    if (!values) return woxBarcodeImplementor::kFailed;
    for (const int value : *values) modules += kPatterns[value].data();
    return woxBarcodeImplementor::kGenerated;
}

}  // namespace

int woxCODE128BarcodeImplementor::generateCheckSum(const char* data) {
    if (!data) return -1;
    const Values values = charset_ == Charset::C ? valuesInSetC(data) : valuesInSetB(data);
    if (!values) return -1;

    size_t sum = startOf(charset_);
    size_t position = 0;
    for (const int value : *values) sum += ++position * value;
    return static_cast<int>(sum % kCheckModulus);
}

woxBarcodeImplementor::Result woxCODE128BarcodeImplementor::generatePrintData(const woxBarcodeObject* barcode,
                                                                              woxBarcodeSymbol* symbol,
                                                                              woxBarcodePrint& print) {
    if (!barcode || !symbol) return kFailed;
    const char* data = symbol->getData();
    if (!data) {
        warnLineAndLog(LogFlag::General, "Code128 Barcode Symbol Data is NULL");
        return kFailed;
    }

    charset_ = getAppCharset(symbol->getDataView());
    std::string modules(patternOf(startOf(charset_)));
    const auto addData = charset_ == Charset::C ? addDataPatternUsingCharsetC : addDataPatternUsingCharsetB;
    if (addData(data, modules) != kGenerated) {
        warnLineAndLog(LogFlag::General, "Code128 Barcode Symbol Data has characters that does not belong to CharsetB");
        return kFailed;
    }
    print.checkValue = generateCheckSum(data);
    modules.append(patternOf(print.checkValue)).append(patternOf(kStop));

    const double length = kDefaultModuleInches * static_cast<double>(modules.size());
    print.width = static_cast<float>(length * barcode->getUnitsPerInch());
    print.height = static_cast<float>(defaultHeight(length) * barcode->getUnitsPerInch());
    print.data = std::move(modules);
    return kGenerated;
}

Charset woxCODE128BarcodeImplementor::getAppCharset(std::string_view data) {
    return data.size() >= 2 && isAllDigits(data) ? Charset::C : Charset::B;
}

woxBarcodeImplementor::Result woxCODE128BarcodeImplementor::addDataPatternUsingCharsetB(std::string_view data,
                                                                                        std::string& modules) {
    return appendModules(valuesInSetB(data), modules);
}

woxBarcodeImplementor::Result woxCODE128BarcodeImplementor::addDataPatternUsingCharsetC(std::string_view data,
                                                                                        std::string& modules) {
    return appendModules(valuesInSetC(data), modules);
}

const char* woxCODE128BarcodeImplementor::getPattern(int value) {
    return value >= 0 && value <= kStop ? kPatterns[value].data() : nullptr;
}
