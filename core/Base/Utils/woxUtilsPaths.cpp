#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"

namespace {

std::string_view afterLastSlash(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool lacksSlash(std::string_view path) {
    return !path.empty() && !path.ends_with('/');
}

}  // namespace

const char* woxUtils::getFileExtension(const char* path) {
    const char* dot = woxString::searchChar(path, '.', false);
    return dot && dot[1] ? dot + 1 : nullptr;
}

woxNullableText woxUtils::getPathString(const char* path) {
    const char* slash = woxString::searchChar(path, '/', false);
    if (!slash) return {};
    return std::string(path, slash + 1);
}

woxNullableText woxUtils::getFileNameOnly(const char* path, bool keepExtension) {
    if (!path) return {};
    const std::string_view name = afterLastSlash(path);
    return std::string(keepExtension ? name : name.substr(0, name.rfind('.')));
}

woxNullableText woxUtils::getLastSubDirectory(const char* path) {
    const char* slash = woxString::searchChar(path, '/', false);
    if (!slash) return {};
    return std::string(afterLastSlash({path, slash}));
}

woxNullableText woxUtils::getFileWithExtension(const char* directory, const char* name, const char* extension) {
    if (!name) return {};
    std::string path = std::string(orEmpty(directory)) + name;
    if (extension) path.append(".").append(extension);
    return path;
}

bool woxUtils::hasWildcards(const char* path) {
    return afterLastSlash(orEmpty(path)).find_first_of("*?") != std::string_view::npos;
}

char* woxUtils::checkAndAddSlash(char* path) {
    return path && lacksSlash(path) ? std::strcat(path, "/") : path;
}

woxString* woxUtils::checkAndAddSlash(woxString* path) {
    if (path && lacksSlash(orEmpty(path->getValue()))) path->append('/');
    return path;
}

std::string& woxUtils::checkAndAddSlash(std::string& path) {
    return lacksSlash(path) ? path += '/' : path;
}

char* woxUtils::convertPath(char* path) {
    return replace(path, '\\', '/');
}

std::string& woxUtils::convertPath(std::string& path) {
    std::ranges::replace(path, '\\', '/');
    return path;
}

bool woxUtils::isAbsolutePath(const char* path) {
    return woxString::startsWith(path, "/") || woxString::startsWith(path, R"(\\)");
}

bool woxUtils::isFTPPath(const char* path) {
    return woxString::startsWith(path, "@");
}

bool woxUtils::isFTPPathValid(const woxIni& settings, const char* path) {
    return !isNullOrEmpty(path) && settings.getLogicalLocation(path + 1);
}
