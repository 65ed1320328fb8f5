#include "core/Base/woxFileInfo.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"

namespace {

std::string directoryOf(const char* path) {
    return woxUtils::getPathString(path).orElse("./");
}

/// The entries of one directory, read once: a shell may hand over tens of thousands of names that lie in it.
class Listing {
public:
    explicit Listing(const std::string& directory) {
        if (auto names = woxUtils::listDirectory(directory.c_str())) names_ = std::move(*names);
    }

    /// In the directory's own order.
    std::vector<std::string_view> matching(const char* pattern) {
        // Building the index costs more than the one scan that a search for a single file needs.
        if (woxUtils::hasWildcards(pattern) || !std::exchange(searched_, true)) return scan(pattern);

        if (byLowerCase_.empty()) {
            for (const std::string& name : names_) byLowerCase_[lowerCase(name)].push_back(name);
        }
        return byLowerCase_[lowerCase(pattern)];
    }

private:
    std::vector<std::string_view> scan(const char* pattern) const {
        std::vector<std::string_view> matches;
        for (const std::string& name : names_) {
            if (woxString::isLike(name.c_str(), pattern, '*', '?', true)) matches.push_back(name);
        }
        return matches;
    }

    std::vector<std::string> names_;
    std::unordered_map<std::string, std::vector<std::string_view>> byLowerCase_;
    bool searched_ = false;
};

}  // namespace

woxFileInfo::woxFileInfo(std::unique_ptr<NameList> names, bool strict) : files_(std::move(names)), strict_(strict) {
    initialize();
}

woxFileInfo::woxFileInfo(const char* name, bool strict) : strict_(strict) {
    if (isNullOrEmpty(name)) return;
    files_ = std::make_unique<NameList>(true);
    files_->addCopy(name);
    initialize();
}

void woxFileInfo::initialize() {
    if (!files_) return;

    auto found = std::make_unique<NameList>(true);
    std::unordered_map<std::string, Listing> listings;
    std::string missing;
    for (const char* name : *files_) {
        if (!name) continue;
        const std::string directory = directoryOf(name);
        Listing& listing = listings.try_emplace(directory, directory).first->second;
        const auto entries = listing.matching(woxUtils::getFileNameOnly(name, true).get());

        for (const std::string_view entry : entries) found->addCopy(std::string(directory).append(entry));
        if (entries.empty()) missing.append(missing.empty() ? "" : ", ").append(name);
    }

    if (!missing.empty()) setMissingFiles(missing.c_str());
    if (found->isEmpty() || (strict_ && !missing.empty())) found.reset();
    setInputFileList(std::move(found));
}

const char* woxFileInfo::getFirst() {
    return moveTo(files_ ? files_->getFirst() : nullptr);
}

const char* woxFileInfo::getNext() {
    return moveTo(cursor_ ? cursor_->getNextNodePtr() : nullptr);
}

const char* woxFileInfo::moveTo(woxNode<char>* node) {
    cursor_ = node;
    return node ? node->getInfo() : nullptr;
}

woxNullableText woxFileInfo::fetchFileUponCase(const char* path) {
    const std::string directory = directoryOf(path);
    const woxNullableText wanted = woxUtils::getFileNameOnly(path, true);
    const auto names = woxUtils::listDirectory(directory.c_str());
    if (!names) return {};

    for (const std::string& name : *names) {
        if (equalsIgnoringCase(name, wanted.view())) return directory + name;
    }
    return {};
}
