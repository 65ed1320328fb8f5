#include "core/Parser/LPDParser/woxSpoolFileType.h"

#include <algorithm>

#include "core/Base/Config/woxSettingText.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

using namespace settingText;

WOX_POOL_KEPT_SERVICE(woxSpoolFileType, SpoolFileType, kSpoolFileTypeSlot);

namespace {

using Control = woxSpoolFileType::CarriageControlType;
using Format = woxSpoolFileType::RecordFormat;

constexpr Named<Control> kCarriageControls[] = {
    {"ASA", Control::ASA},
    {"MachineCode", Control::MachineCode},
    {"Siemens_MachineCode", Control::SiemensMachineCode},
    {"ASCII", Control::ASCII},
    {"SCS", Control::SCS},
    {"IBM1403", Control::IBM1403},
    {"IBMPrinter", Control::IBMPrinter},
    {"S1P", Control::S1P},
    {"SF", Control::SF},
};

constexpr Named<Format> kRecordFormats[] = {
    {"FIXED", Format::FIXED}, {"RDW", Format::RDW}, {"VAR", Format::VAR},
    {"CR", Format::CR},       {"LF", Format::LF},   {"CRLF", Format::CRLF},
};

}  // namespace

void woxSpoolFileType::setDEFPart(const std::vector<std::string>& items) {
    size_t position = 0;
    const auto peek = [&] { return position < items.size() ? items[position].c_str() : nullptr; };
    const auto take = [&] { return position < items.size() ? items[position++].c_str() : nullptr; };
    const auto takeSwitch = [&](const char* parameter) {
        const auto on = onOrOff(take());
        if (!on) rejectDEF(parameter);
        return *on;
    };

    if (!peek() || !setCarriageControl(take())) rejectDEF("Carriage Control Type");

    if (!peek()) rejectDEF("Code page");
    setCodePageFile(take());

    const auto format = valueOf(kRecordFormats, take());
    if (!format) rejectDEF("Record Format");
    setRecordFormat(*format);

    if (wholeNumber(peek()).value_or(0) > 0) {
        setRecordLength(*wholeNumber(take()));
    } else if (recordFormat_ == Format::FIXED) {
        rejectDEF("Record Length");
    }

    if (peek()) setTRC(takeSwitch("TRC"));
    if (peek()) setCC(takeSwitch("CC"));
}

bool woxSpoolFileType::setCarriageControl(const std::string& item) {
    if (const auto type = valueOf(kCarriageControls, item.c_str())) {
        setType(*type);
        return true;
    }
    if (!equalsIgnoringCase(item.substr(0, 2), "0x")) return false;
    std::string digits = item.substr(2);
    if (digits.empty() || !std::ranges::all_of(digits, woxUtils::isValidHexChar)) return false;
    if (digits.size() % 2 != 0) digits += '0';
    setHexIdCC(woxUtils::hex2bin(digits));
    setType(Control::HexId);
    return true;
}

void woxSpoolFileType::rejectDEF(const char* parameter) const {
    throwMessage(ErrorId::PhraseParameterInvalid, name_, "DEF", parameter);
}
