#pragma once

#include "core/Base/Config/woxSettingText.h"
#include "core/Base/woxIni.h"

/// The words of the settings that are set and read back by the same table.
namespace settingText {

inline constexpr Named<COLDFormat> kCOLDFormats[] = {{"PERL", COLDFormat::Perl}, {"PHP", COLDFormat::PHP}};

inline constexpr Named<_ScaleSize::Condition> kScaleConditions[] = {
    {"gt", _ScaleSize::Condition::GreaterThan},
    {"lt", _ScaleSize::Condition::LessThan},
    {"ne", _ScaleSize::Condition::NotEqual},
};

inline constexpr Named<IOCAColorSetting> kIOCAColorSpaces[] = {
    {"RGB", IOCAColorSetting::RGB},     {"CMYK", IOCAColorSetting::CMYK},   {"CIELAB", IOCAColorSetting::CIELAB},
    {"YCbCr", IOCAColorSetting::YCbCr}, {"YCrCb", IOCAColorSetting::YCrCb},
};

inline constexpr Named<OutputColorSetting> kOutputColorSpaces[] = {
    {"RGB", OutputColorSetting::RGB},
    {"YCbCr", OutputColorSetting::YCbCr},
};

inline constexpr Named<woxIni::eTTFFontInterpreter> kTTFInterpreters[] = {
    {"ByteCode", woxIni::eTTFFontInterpreter::ByteCode},
    {"AutoHint", woxIni::eTTFFontInterpreter::AutoHint},
};

inline constexpr Named<TextFidelity> kTextFidelities[] = {
    {"Text", TextFidelity::Text},
    {"Char", TextFidelity::Char},
    {"OChar", TextFidelity::OChar},
};

}  // namespace settingText
