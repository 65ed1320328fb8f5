#include <algorithm>
#include <utility>

#include "core/Base/Config/woxIniKey.h"
#include "core/Base/Config/woxPDFOutConfig.h"
#include "core/Base/Config/woxSettingText.h"
#include "core/Base/woxIni.h"

using namespace settingText;

namespace {

const woxIniKey* findKey(std::span<const woxIniKey> table, const char* name) {
    const auto key = std::ranges::find_if(table, [&](const woxIniKey& row) { return isWord(name, row.name); });
    return key != table.end() ? &*key : nullptr;
}

int setKey(woxIni& ini, const woxIniKey* key, const char* value, bool fromIni) {
    if (!key) return -1;
    key->set(ini, withoutBlanksOrNull(value).get(), fromIni);
    return 0;
}

const char* readKey(woxIni& ini, const woxIniKey* key, woxNullableText& buffer) {
    if (!key) return nullptr;
    woxIniKey::Reply reply = key->get(ini);
    if (const auto* stored = std::get_if<const char*>(&reply)) return *stored;
    buffer = std::get<std::string>(std::move(reply));
    return buffer.get();
}

}  // namespace

int woxIni::setAttribute(const char* key, const char* value, bool fromIni) {
    const woxIniKey* found = findKey(woxIniKey::mainTable(), key);
    return found ? setKey(*this, found, value, fromIni) : setAttributeExt1(key, value, fromIni);
}

int woxIni::setAttributeExt1(const char* key, const char* value, bool fromIni) {
    return setKey(*this, findKey(woxIniKey::extensionTable(), key), value, fromIni);
}

int woxIni::setAttribute(const char* section, const char* key, const char* value, bool fromIni) {
    if (isNullOrEmpty(key)) return 0;
    if (isWord(section, woxPDFOutConfig::kSectionName)) return getPDFOutConfig()->setAttribute(key, value, fromIni);
    return setAttribute(key, value, fromIni);
}

const char* woxIni::getAttribute(const char* key) {
    const woxIniKey* found = findKey(woxIniKey::mainTable(), key);
    return found ? readKey(*this, found, attributeText_) : getAttributeExt1(key);
}

const char* woxIni::getAttributeExt1(const char* key) {
    return readKey(*this, findKey(woxIniKey::extensionTable(), key), attributeText_);
}

const char* woxIni::getAttribute(const char* section, const char* key) {
    return isWord(section, woxPDFOutConfig::kSectionName) ? getPDFOutConfig()->getAttribute(key) : getAttribute(key);
}
