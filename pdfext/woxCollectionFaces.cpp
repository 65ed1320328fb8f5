#include "pdfext/woxCollectionFaces.h"

#include <GfxFont.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace woxCollectionFaces {

const char* languageOf(const GfxFont& font) {
    if (!font.isCIDFont()) return nullptr;
    const GooString* collection = static_cast<const GfxCIDFont&>(font).getCollection();
    if (!collection) return nullptr;
    static constexpr struct {
        std::string_view collection;
        const char* language;
    } kLanguages[] = {
        {"Adobe-Japan1", "ja"},
        {"Adobe-GB1", "zh-cn"},
        {"Adobe-CNS1", "zh-tw"},
        {"Adobe-Korea1", "ko"},
    };
    for (const auto& [name, language] : kLanguages) {
        if (collection->toStr() == name) return language;
    }
    return nullptr;
}

namespace {

bool isOutlineFile(std::string_view file) {
    const size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string extension(file.substr(dot));
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".ttf" || extension == ".ttc" || extension == ".otf";
}

bool lookUp(const char* language) {
    const std::unique_ptr<FcLangSet, decltype(&FcLangSetDestroy)> wanted(FcLangSetCreate(), &FcLangSetDestroy);
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> fields(
        FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr)), &FcObjectSetDestroy);
    if (!wanted || !pattern || !fields) return false;
    FcLangSetAdd(wanted.get(), reinterpret_cast<const FcChar8*>(language));
    FcPatternAddLangSet(pattern.get(), FC_LANG, wanted.get());
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> faces(
        FcFontList(nullptr, pattern.get(), fields.get()), &FcFontSetDestroy);
    if (!faces) return false;
    for (int face = 0; face < faces->nfont; ++face) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(faces->fonts[face], FC_FILE, 0, &file) == FcResultMatch && file &&
            isOutlineFile(reinterpret_cast<const char*>(file))) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool hasFaceFor(const char* language) {
    if (!language) return false;
    static std::mutex guard;
    static std::map<std::string, bool, std::less<>> known;
    const std::lock_guard lock(guard);
    if (const auto found = known.find(std::string_view(language)); found != known.end()) return found->second;
    return known.emplace(language, lookUp(language)).first->second;
}

}  // namespace woxCollectionFaces
