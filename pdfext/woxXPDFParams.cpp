#include "pdfext/woxXPDFParams.h"

#include <GlobalParams.h>
#include <goo/GooString.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>
#include <system_error>

#include "deplibs/wox/common/woxPendingFile.h"
#include "pdfext/xpdfLibrary.h"

namespace fs = std::filesystem;

namespace {

woxXPDFParams* currentParams = nullptr;
std::unique_ptr<woxXPDFParams> ownedParams;

/// Where the Debian packages keep the library's mapping files.
constexpr const char* kSystemDataDir = "/usr/share/poppler";
constexpr int kMaxIncludeDepth = 32;

/// A command and the argument (counted from 1) that names a file or directory.
struct RebasedArgument {
    std::string_view command;
    size_t argument;
};

constexpr RebasedArgument kRebased[] = {
    {"nameToUnicode", 1}, {"cidToUnicode", 2}, {"unicodeToUnicode", 2}, {"unicodeMap", 2}, {"cMapDir", 2},
    {"toUnicodeDir", 1},  {"fontFile", 2},     {"fontDir", 1},          {"fontFileCC", 2}, {"psFile", 1},
};

constexpr std::string_view kFontFileExtensions[] = {".pfa", ".pfb", ".ttf", ".ttc", ".otf"};

std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
        if (at >= line.size()) break;
        const char quote = line[at];
        if (quote == '"' || quote == '\'') {
            const size_t end = line.find(quote, at + 1);
            tokens.push_back(line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
            at = end == std::string::npos ? line.size() : end + 1;
        } else {
            size_t end = at;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            tokens.push_back(line.substr(at, end - at));
            at = end;
        }
    }
    return tokens;
}

void badCommand(const std::string& command, const std::string& file, int line) {
    error(errConfig, -1, "Bad '{0:s}' config file command ({1:s}:{2:d})", command.c_str(), file.c_str(), line);
}

}  // namespace

/// What the configuration file asks for, collected before the library's settings are made.
struct woxXPDFParams::Configuration {
    std::optional<std::string> textEncoding;
    std::optional<bool> errQuiet;
    std::vector<std::pair<std::string, std::string>> fontFiles;
    std::vector<std::string> fontDirs;
    std::vector<std::string> nameToUnicode;
    std::map<std::string, std::string> cidToUnicode;
    std::map<std::string, std::string> unicodeMaps;
    std::map<std::string, std::string> cMapDirs;
    std::vector<std::string> toUnicodeDirs;

    bool needsDataDir() const {
        return !nameToUnicode.empty() || !cidToUnicode.empty() || !unicodeMaps.empty() || !cMapDirs.empty() ||
               !toUnicodeDirs.empty();
    }
};

woxXPDFParams::woxXPDFParams(const char* configFile, const char* baseDir) {
    if (baseDir) {
        baseDir_ = baseDir;
    } else {
        const char* home = std::getenv("HOME");
        baseDir_ = std::string(home ? home : "") + "/.xpdf";
    }
    Configuration configuration;
    if (configFile && *configFile) parseFile(configFile, configFile, configuration, 0);
    if (configuration.needsDataDir()) makeDataDir(configuration);
    globalParams = std::make_unique<GlobalParams>(dataDir_.empty() ? nullptr : dataDir_.c_str());
    currentParams = this;
    // The library's own default differs between versions; information texts rely on this one.
    globalParams->setTextEncoding("Latin1");
    apply(configuration);
}

woxXPDFParams::~woxXPDFParams() {
    if (currentParams == this) {
        globalParams.reset();
        currentParams = nullptr;
    }
    if (!dataDir_.empty()) {
        std::error_code ignored;
        fs::remove_all(dataDir_, ignored);
        woxUnfinished::forget(dataDir_.string());
    }
}

woxXPDFParams* woxXPDFParams::current() {
    return currentParams;
}

woxXPDFParams& woxXPDFParams::create(const char* configFile, const char* baseDir) {
    destroy();
    ownedParams = std::make_unique<woxXPDFParams>(configFile, baseDir);
    return *ownedParams;
}

void woxXPDFParams::destroy() {
    ownedParams.reset();
    currentParams = nullptr;
    globalParams.reset();
}

void woxXPDFParams::parseFile(const std::string& name, const std::string& shownName, Configuration& configuration,
                              int depth) {
    std::ifstream file(name);
    if (!file) return;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        std::vector<std::string> tokens = tokenize(text);
        if (tokens.empty() || tokens[0][0] == '#') continue;
        parseLine(tokens, shownName, line, configuration, depth);
    }
}

void woxXPDFParams::parseLine(std::vector<std::string>& tokens, const std::string& shownName, int line,
                              Configuration& configuration, int depth) {
    if (tokens[0] == "include") return includeFile(tokens, shownName, line, configuration, depth);
    rebaseFileArguments(tokens);
    collectCommand(tokens, shownName, line, configuration);
}

void woxXPDFParams::includeFile(const std::vector<std::string>& tokens, const std::string& shownName, int line,
                                Configuration& configuration, int depth) {
    if (tokens.size() != 2) return badCommand(tokens[0], shownName, line);
    std::string included = tokens[1];
    if (!included.empty() && included[0] != '/') included = (fs::path(baseDir_) / tokens[1]).string();
    if (depth < kMaxIncludeDepth && std::ifstream(included)) {
        parseFile(included, tokens[1], configuration, depth + 1);
    } else {
        error(errConfig, -1, "Couldn't find included config file: '{0:s}' ({1:s}:{2:d})", tokens[1].c_str(),
              shownName.c_str(), line);
    }
}

void woxXPDFParams::rebaseFileArguments(std::vector<std::string>& tokens) {
    for (const RebasedArgument& rebased : kRebased) {
        if (tokens[0] != rebased.command || tokens.size() <= rebased.argument) continue;
        GooString path(tokens[rebased.argument]);
        updatePath(this, &path);
        tokens[rebased.argument] = path.toStr();
    }
}

void woxXPDFParams::collectCommand(const std::vector<std::string>& tokens, const std::string& shownName, int line,
                                   Configuration& configuration) {
    const std::string& command = tokens[0];
    const auto arguments = [&](size_t count) {
        if (tokens.size() == count + 1) return true;
        badCommand(command, shownName, line);
        return false;
    };
    if (command == "textEncoding") {
        if (arguments(1)) configuration.textEncoding = tokens[1];
    } else if (command == "errQuiet") {
        bool quiet = false;
        if (!arguments(1)) return;
        if (GlobalParams::parseYesNo2(tokens[1].c_str(), &quiet)) {
            configuration.errQuiet = quiet;
        } else {
            badCommand(command, shownName, line);
        }
    } else if (command == "fontFile") {
        if (arguments(2)) configuration.fontFiles.emplace_back(tokens[1], tokens[2]);
    } else if (command == "fontDir") {
        if (arguments(1)) configuration.fontDirs.push_back(tokens[1]);
    } else if (command == "nameToUnicode") {
        if (arguments(1)) configuration.nameToUnicode.push_back(tokens[1]);
    } else if (command == "cidToUnicode") {
        if (arguments(2)) configuration.cidToUnicode[tokens[1]] = tokens[2];
    } else if (command == "unicodeMap") {
        if (arguments(2)) configuration.unicodeMaps[tokens[1]] = tokens[2];
    } else if (command == "cMapDir") {
        if (arguments(2)) configuration.cMapDirs[tokens[1]] = tokens[2];
    } else if (command == "toUnicodeDir") {
        if (arguments(1)) configuration.toUnicodeDirs.push_back(tokens[1]);
    } else {
        // The library has no use here for the other commands (PostScript output, viewer settings and the like),
        // but a file command of the wrong shape draws its message still. Each takes as many arguments as the
        // place of its file argument.
        const auto rebased = std::find_if(std::begin(kRebased), std::end(kRebased),
                                          [&](const RebasedArgument& known) { return command == known.command; });
        if (rebased != std::end(kRebased) && tokens.size() != rebased->argument + 1) {
            badCommand(command, shownName, line);
        }
    }
}

// The library takes these tables only from one data directory, so a directory of links joins the system's files
// and the configured ones, the configured ones winning.
void woxXPDFParams::makeDataDir(const Configuration& configuration) {
    std::string pattern = (fs::temp_directory_path() / "xpdfdataXXXXXX").string();
    {
        const woxUnfinished::Hold held;
        if (!mkdtemp(pattern.data())) return;
        woxUnfinished::add(pattern);
    }
    dataDir_ = pattern;
    std::error_code ignored;
    for (const char* table : {"nameToUnicode", "cidToUnicode", "unicodeMap", "cMap"}) {
        fs::create_directory(dataDir_ / table, ignored);
        for (const auto& entry : fs::directory_iterator(fs::path(kSystemDataDir) / table, ignored)) {
            fs::create_symlink(entry.path(), dataDir_ / table / entry.path().filename(), ignored);
        }
    }
    const auto link = [&](const std::string& target, const fs::path& at) {
        fs::remove(at, ignored);
        fs::create_symlink(fs::absolute(target, ignored), at, ignored);
    };
    int count = 0;
    for (const std::string& file : configuration.nameToUnicode) {
        link(file, dataDir_ / "nameToUnicode" / ("configured" + std::to_string(++count)));
    }
    for (const auto& [collection, file] : configuration.cidToUnicode)
        link(file, dataDir_ / "cidToUnicode" / collection);
    for (const auto& [encoding, file] : configuration.unicodeMaps) link(file, dataDir_ / "unicodeMap" / encoding);
    for (const auto& [collection, dir] : configuration.cMapDirs) link(dir, dataDir_ / "cMap" / collection);
    for (const std::string& dir : configuration.toUnicodeDirs) {
        for (const auto& entry : fs::directory_iterator(dir, ignored)) {
            if (entry.is_regular_file(ignored))
                link(entry.path().string(), dataDir_ / "cMap" / entry.path().filename());
        }
    }
}

void woxXPDFParams::apply(const Configuration& configuration) {
    if (configuration.textEncoding) globalParams->setTextEncoding(configuration.textEncoding->c_str());
    if (configuration.errQuiet) globalParams->setErrQuiet(*configuration.errQuiet);
    for (const std::string& dir : configuration.fontDirs) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir, ignored)) {
            const std::string extension = entry.path().extension().string();
            const std::string_view extensionView = extension;
            if (std::find(std::begin(kFontFileExtensions), std::end(kFontFileExtensions), extensionView) ==
                std::end(kFontFileExtensions)) {
                continue;
            }
            const GooString name(entry.path().stem().string());
            const GooString path(entry.path().string());
            globalParams->addFontFile(&name, &path);
        }
    }
    for (const auto& [fontName, file] : configuration.fontFiles) {
        const GooString name(fontName);
        const GooString path(file);
        globalParams->addFontFile(&name, &path);
    }
}
