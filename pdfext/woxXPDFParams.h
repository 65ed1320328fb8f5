#pragma once

// The PDF library's process-wide settings, as this system sets them up: only the configuration file it names is
// read, relative paths in it are taken from a base directory, and three settings of its own steer the system's
// decoders (`CustomFilterStream`), their developer diagnostics and their temporary files.
//
// One object at a time owns the library's settings: creating one replaces those of the last, destroying the current
// one deletes them. The document parser makes one per input; the page renderer makes one only when none exists.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GlobalParams;

/// Which of the library's decoders the system's own classes replace for images.
struct CustomFilterStream {
    static constexpr uint16_t kCCITT = 1;
    static constexpr uint16_t kFlate = 2;

    int32_t enabled = 0;
    uint16_t filterMask = 0;

    bool routes(uint16_t filter) const { return enabled != 0 && (filterMask & filter) != 0; }
};

class woxXPDFParams {
public:
    /// Reads `configFile` when it can be opened (null or "" reads nothing); a null `baseDir` means "~/.xpdf".
    woxXPDFParams(const char* configFile, const char* baseDir);
    woxXPDFParams(const woxXPDFParams&) = delete;
    woxXPDFParams& operator=(const woxXPDFParams&) = delete;
    ~woxXPDFParams();

    /// Null when no settings exist.
    static woxXPDFParams* current();
    /// Makes new settings the current ones, deleting those before.
    static woxXPDFParams& create(const char* configFile, const char* baseDir);
    static void destroy();

    /// Ends in a separator when the caller's directory does.
    const std::string& getBaseDir() const { return baseDir_; }

    const CustomFilterStream* getCustomFilterStream() const { return customFilter_ ? &*customFilter_ : nullptr; }
    void setCustomFilterStream(CustomFilterStream record) { customFilter_ = record; }
    /// Whether the image decoder for `filter` is the system's own.
    bool routes(uint16_t filter) const { return customFilter_ && customFilter_->routes(filter); }

    int getDevTest() const { return devTest_; }
    void setDevTest(int devTest) { devTest_ = devTest; }
    /// Put in front of file names unchanged; null when none was set.
    const char* getTempPath() const { return tempPath_ ? tempPath_->c_str() : nullptr; }
    /// Null changes nothing.
    void setTempPath(const char* path) {
        if (path) tempPath_ = path;
    }

    /// The data directory made for mapping files that the configuration adds; empty when none was needed.
    const std::filesystem::path& getDataDir() const { return dataDir_; }

private:
    struct Configuration;

    void parseFile(const std::string& name, const std::string& shownName, Configuration& configuration, int depth);
    void parseLine(std::vector<std::string>& tokens, const std::string& shownName, int line,
                   Configuration& configuration, int depth);
    void includeFile(const std::vector<std::string>& tokens, const std::string& shownName, int line,
                     Configuration& configuration, int depth);
    /// Joins each relative file argument to the base directory.
    void rebaseFileArguments(std::vector<std::string>& tokens);
    /// Keeps what a command other than an include asks for, to be applied once the whole file is read.
    static void collectCommand(const std::vector<std::string>& tokens, const std::string& shownName, int line,
                               Configuration& configuration);
    void makeDataDir(const Configuration& configuration);
    void apply(const Configuration& configuration);

    std::string baseDir_;
    std::optional<CustomFilterStream> customFilter_;
    int devTest_ = 0;
    std::optional<std::string> tempPath_;
    std::filesystem::path dataDir_;
};
