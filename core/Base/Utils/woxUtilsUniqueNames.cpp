#include <ossp/uuid.h>

#include <random>
#include <string>
#include <string_view>

#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

std::string makeProcessTag() {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int kRandomCharacters = 6;

    std::random_device source;
    std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
    std::string tag = "file";
    for (int i = 0; i < kRandomCharacters; ++i) tag += kAlphabet[pick(source)];
    return tag;
}

}  // namespace

const char* woxUtils::getProcessId() {
    if (!*sTempFileName) makeProcessTag().copy(sTempFileName, sizeof sTempFileName - 1);
    return sTempFileName;
}

woxNullableText woxUtils::generateUniqueFileName(const char* prefix, const char* extension, unsigned int number) {
    if (!prefix || !extension) return {};
    return formatText("%s_%s.%u.%s", prefix, getProcessId(), number == 0 ? ++uiUniqueFileCount : number, extension);
}

std::string woxUtils::getUniqueGlobalID(bool font) {
    return formatText("M%c%u", font ? 'F' : 'C', ++uiResGlobalID);
}

std::string woxUtils::getUniqueImageId(const char* prefix) {
    return formatText("%s%04d%06d", isNullOrEmpty(prefix) ? "Img" : prefix, iSpoolCount, ++iLastImgNrThe);
}

woxNullableText woxUtils::generateMACUUID() {
    uuid_t* created = nullptr;
    if (uuid_create(&created) != UUID_RC_OK) return {};
    const woxHandle<uuid_t, uuid_destroy> uuid(created);

    char text[UUID_LEN_STR + 1] = {};
    void* destination = text;
    size_t size = sizeof text;
    if (uuid_make(uuid.get(), UUID_MAKE_V1) != UUID_RC_OK) return {};
    if (uuid_export(uuid.get(), UUID_FMT_STR, &destination, &size) != UUID_RC_OK) return {};
    return text;
}
