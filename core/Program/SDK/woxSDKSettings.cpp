#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxPageTextList.h"
#include "core/Parser/Config/woxZULIniParser.h"
#include "core/Program/Driver/woxFrontEnd.h"
#include "core/Program/SDK/woxSDKKernel.h"
#include "core/Program/SDK/woxSDKTurn.h"
#include "core/Program/woxOpensslHandler.h"
#include "deplibs/wox/common/woxText.h"

namespace {

struct PrimaryProperty {
    const char* key;
    void (*apply)(const char* value);
};

constexpr PrimaryProperty kPrimaryProperties[] = {
    {"IniFilePath", setIniPath},
    {"IniPath", setIniPath},
    {"IniFilename", [](const char* value) { theIni().setINIFileName(value); }},
    {"TransformationProfile", [](const char* value) { theIni().setTransformationProfile(value); }},
};

const PrimaryProperty* findPrimaryProperty(const char* key) {
    const auto* found = std::ranges::find_if(
        kPrimaryProperties, [key](const PrimaryProperty& known) { return woxUtils::areStringsEqual(known.key, key); });
    return found == std::end(kPrimaryProperties) ? nullptr : found;
}

/// For the functions whose result is no status: a failure reaches only the error handler.
void guarded(const std::function<void()>& action) {
    underSDKGuard([&] {
        action();
        return 0;
    });
}

/// The caller's record in the model's terms.
woxUserTextRecord userTextOf(const _c_woxTextObject& text) {
    std::optional<woxUserTextFont> font;
    if (const _c_woxFontObject* given = text.font) {
        font = {.name = given->name, .codePage = given->codePage, .width = given->width, .height = given->height};
    }
    return {.text = text.text,
            .x = text.x,
            .y = text.y,
            .rotation = text.rotation,
            .color = text.color,
            .unitsPerInch = text.unitsPerInch,
            .font = font};
}

char* translatePassword(woxNullableText (*translate)(const char*), const char* text) {
    std::unique_ptr<char[]> copy;
    guarded([&] {
        const woxNullableText result = translate(text);
        if (!result) return;
        copy = std::make_unique<char[]>(result.view().size() + 1);
        std::ranges::copy(result.view(), copy.get());
    });
    return copy.release();
}

}  // namespace

void setIniPath(const char* directory) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Begins);
    guarded([directory] {
        if (!directory) return printConsole("setIniPath called with NULL value, discarded\n");
        if (theIni().isSectionLoaded(IniSection::Settings)) {
            return printConsole("setIniPath( %s ) ignored, as it is called after loading ini\n", directory);
        }
        pmsIniFilePath = directory;
    });
}

int setParameter(const char* key, const char* value) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Begins);
    return underSDKGuard([=] {
        const int result = theIni().setAttribute(key, value, false);
        // A key with a typo would otherwise leave its setting as the ini file has it, and the caller unaware.
        if (result < 0) {
            return refuseCall(key ? formatText("setParameter: %s is the key of no setting", key).c_str()
                                  : "setParameter: no key");
        }
        return result;
    });
}

char* getParameter(const char* key) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    const char* value = nullptr;
    guarded([&] { value = theIni().getAttribute(key); });
    return const_cast<char*>(value);
}

char* skarvel_encryptPassword(const char* password) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    return translatePassword(encryptConfiguredPassword, password);
}

char* skarvel_decryptPassword(const char* text) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Call);
    return translatePassword(decryptConfiguredPassword, text);
}

void addText(int page, const _c_woxTextObject* text) {
    const woxSDKTurn turn(woxSDKTurn::Kind::Begins);
    guarded([=] {
        woxPageTextList& list = *woxGlobalDSPool::getSingleton()->getPageTextList();
        if (text) list.addText(page, userTextOf(*text), theIni());
    });
}

int processPrimaryConfigProperties(const _zul_AttributeKeyValue* properties) {
    if (!properties) return -1;
    return underSDKGuard([properties] {
        for (const auto* property = properties; property; property = property->next) {
            if (const PrimaryProperty* primary = findPrimaryProperty(property->key)) primary->apply(property->value);
        }
        return 0;
    });
}

int setIniParameters(const _zul_AttributeKeyValue* properties) {
    if (!properties) return 1;
    return underSDKGuard([properties] {
        woxIni& ini = theIni();
        if (const char* profile = ini.getTransformationProfile()) woxZULIniParser(ini).parseSection(profile);
        for (const auto* property = properties; property; property = property->next) {
            if (!findPrimaryProperty(property->key)) ini.setAttribute(property->key, property->value, false);
        }
        return 0;
    });
}
