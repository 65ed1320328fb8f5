#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DataStructures/woxString.h"
#include "core/General/woxLogStream.h"
#include "core/General/woxUtils.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"

namespace {

/// The entries of a font directory in its own order. It is searched once for every name, suffix and alias, so it is
/// read again only when it has changed.
class FontDirectory {
public:
    const std::vector<std::string>& list(const std::string& path) {
        struct stat status = {};
        const bool exists = ::stat(path.c_str(), &status) == 0;
        if (exists && settled_ && status.st_ino == inode_ && status.st_mtime == modified_) return names_;

        // A listing taken right after a change may be overtaken by another change with the same time stamp.
        settled_ = exists && std::time(nullptr) > status.st_mtime + 1;
        inode_ = status.st_ino;
        modified_ = status.st_mtime;
        names_ = woxUtils::listDirectory(path.c_str()).value_or(std::vector<std::string>());
        return names_;
    }

private:
    bool settled_ = false;
    ino_t inode_ = 0;
    time_t modified_ = 0;
    std::vector<std::string> names_;
};

std::vector<std::string> filesMatching(const std::string& pattern) {
    static std::unordered_map<std::string, FontDirectory> directories;

    const std::string directory = woxUtils::getPathString(pattern.c_str()).orElse("./");
    if (!directories.contains(directory) && !woxUtils::isDirectory(directory.c_str())) return {};

    const woxNullableText namePattern = woxUtils::getFileNameOnly(pattern.c_str(), true);
    std::vector<std::string> files;
    for (const std::string& name : directories[directory].list(directory)) {
        if (woxString::isLike(name.c_str(), namePattern.get(), '*', '?', true)) files.push_back(directory + name);
    }
    return files;
}

bool leavesItsDirectory(const std::string& name) {
    return name.starts_with('/') || ('/' + name + '/').find("/../") != std::string::npos;
}

std::string reasonAgainst(int examination) {
    switch (examination) {
    case 0: return "It is not a font file or unhandled font type";
    case woxFontUtils::kUnexpectedEnd: return "Unexpected EOF.";
    case woxFontUtils::kEmptyFile: return "File Size is zero.";
    default: return formatText("Error: %s", std::strerror(examination));
    }
}

/// Is offered font files until it has what is wanted.
struct FontChoice {
    bool wantMetric;
    bool wantData;
    std::string metricFile = {};
    std::string dataFile = {};

    bool isCompletedBy(const std::string& file, WOX_FONT_TYPE type) {
        if (type == WOX_FT_PFM || type == WOX_FT_PFB) {
            const bool isMetric = type == WOX_FT_PFM;
            if (wantMetric && wantData) {
                (isMetric ? metricFile : dataFile) = file;
                return isPair();
            }
            if (!(isMetric ? wantMetric : wantData)) return false;
        }
        metricFile = dataFile = file;
        return true;
    }

    bool isPair() const {
        return !metricFile.empty() && !dataFile.empty() &&
               equalsIgnoringCase(woxUtils::getFileNameOnly(metricFile.c_str(), false).view(),
                                  woxUtils::getFileNameOnly(dataFile.c_str(), false).view());
    }
};

}  // namespace

int woxUtils::findExternalFontFile(const char* directory, const char* name, const char* suffix, std::string& metricFile,
                                   std::string& dataFile, bool wantMetric, bool wantData, WOX_FONT_TYPE* type,
                                   const char* characterSet, woxLogStream* log) {
    const std::string logPrefix = formatText("CS=%s ", characterSet ? characterSet : "(null)");
    return searchFontDirectory(directory, name, suffix, metricFile, dataFile, wantMetric, wantData, type,
                               logPrefix.c_str(), log);
}

int woxUtils::searchFontDirectory(const char* directory, const char* name, const char* suffix, std::string& metricFile,
                                  std::string& dataFile, bool wantMetric, bool wantData, WOX_FONT_TYPE* type,
                                  const char* logPrefix, woxLogStream* log) {
    if (!name) return kFontFileNotFound;
    const std::string typeface(trimmed(name, woxString::kWhiteSpace));
    const std::string stem = typeface + orEmpty(suffix);

    std::vector<std::string> files;
    if (!leavesItsDirectory(stem)) files = filesMatching(orEmpty(directory) + stem + ".*");
    if (files.empty() && log->isLevelAll()) {
        log->log("\n==>%sTF=%s Warning! No File found matching \"%s.*\" in dir \"%s\".", logPrefix, typeface.c_str(),
                 stem.c_str(), orEmpty(directory));
    }

    FontChoice choice{wantMetric, wantData};
    for (const std::string& file : files) {
        const int examination = woxFontUtils::getFontType(file.c_str(), type);
        if (examination != 0 || *type == WOX_FT_NONE) {
            if (log->wants(LogFlag::Font)) {
                log->log("\n==>%sTF=%s Warning! Font File Name=\"%s\". %s", logPrefix, typeface.c_str(), file.c_str(),
                         reasonAgainst(examination).c_str());
            }
            continue;
        }
        if (log->isLevelAll()) {
            log->log("\n==>%sTF=%s Font File Found=\"%s\". Font type=%s.", logPrefix, typeface.c_str(), file.c_str(),
                     woxFontUtils::getFontTypeAsString(*type));
        }
        if (choice.isCompletedBy(file, *type)) {
            metricFile = choice.metricFile;
            dataFile = choice.dataFile;
            return kFontFileFound;
        }
    }
    metricFile.clear();
    dataFile.clear();
    return kFontFileNotFound;
}
