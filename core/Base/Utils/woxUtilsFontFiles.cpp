#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Base/woxLogStream.h"
#include "core/Base/woxString.h"
#include "core/Base/woxUtils.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxFontUtils.h"

namespace {

/// An entry of a font directory. Once it is known to be a font, it is not opened again.
struct FontFile {
    std::string path;
    WOX_FONT_TYPE type = WOX_FT_NONE;

    int examine() { return type == WOX_FT_NONE ? woxFontUtils::getFontType(path.c_str(), &type) : 0; }
};

/// The entries of a font directory in its own order. It is searched once for every name, suffix and alias, so it is
/// read again only when it has changed.
class FontDirectory {
public:
    std::vector<FontFile>& list(const std::string& path) {
        struct stat status = {};
        const bool exists = ::stat(path.c_str(), &status) == 0;
        if (exists && settled_ && status.st_ino == inode_ && status.st_mtime == modified_) return files_;

        // A listing taken right after a change may be overtaken by another change with the same time stamp.
        settled_ = exists && std::time(nullptr) > status.st_mtime + 1;
        inode_ = status.st_ino;
        modified_ = status.st_mtime;
        files_.clear();
        for (const std::string& name : woxUtils::listDirectory(path.c_str()).value_or(std::vector<std::string>())) {
            files_.push_back({path + name});
        }
        return files_;
    }

private:
    bool settled_ = false;
    ino_t inode_ = 0;
    time_t modified_ = 0;
    std::vector<FontFile> files_;
};

/// The files that are named "stem.anything", ignoring case. The stem may come from the input, so it is no pattern.
std::vector<FontFile*> filesWithStem(const std::string& stem) {
    static std::unordered_map<std::string, FontDirectory> directories;

    const std::string directory = woxUtils::getPathString(stem.c_str()).orElse("./");
    if (!directories.contains(directory) && !woxUtils::isDirectory(directory.c_str())) return {};

    const std::string start = directory + stem.substr(stem.rfind('/') + 1) + '.';
    std::vector<FontFile*> files;
    for (FontFile& file : directories[directory].list(directory)) {
        if (equalsIgnoringCase(std::string_view(file.path).substr(0, start.size()), start)) files.push_back(&file);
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

    std::vector<FontFile*> files;
    if (!leavesItsDirectory(stem)) files = filesWithStem(orEmpty(directory) + stem);
    if (files.empty() && log->isLevelAll()) {
        log->log("\n==>%sTF=%s Warning! No File found matching \"%s.*\" in dir \"%s\".", logPrefix, typeface.c_str(),
                 stem.c_str(), orEmpty(directory));
    }

    FontChoice choice{wantMetric, wantData};
    for (FontFile* entry : files) {
        const std::string& file = entry->path;
        const int examination = entry->examine();
        *type = entry->type;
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
