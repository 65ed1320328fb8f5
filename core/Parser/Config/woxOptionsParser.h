#pragma once

#include <string_view>
#include <vector>

#include "core/Parser/woxParser.h"

class woxIni;

/// Turns the command line into settings and input files: "-flag", "-name:value", and any other word a file name.
///
/// `parsePrimaryConfigOptions` runs before the ini file is read and `parse` after it, so options override the file.
/// An operation gives `kSuccess` or a negative result, after which the run converts nothing. The arguments must
/// outlive the parser.
class woxOptionsParser : public woxParser {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kArgumentMissing = -1;
    static constexpr int kHelpShown = -2;
    static constexpr int kUnknownValuedOption = -2;
    static constexpr int kVersionShown = -3;
    /// The caller shows the versions of the components: the parser does not know them.
    static constexpr int kComponentVersionsShown = -4;
    static constexpr int kUnknownFlag = -5;
    static constexpr int kPasswordShown = -5;

    /// The options go into the settings.
    woxOptionsParser(woxIni& settings, int argc, const char* const* argv);

    int open() override { return kSuccess; }
    Type getType() const override { return Type::Options; }

    /// Applies the options that decide how the ini file is read, and stores the command line without its passwords.
    int parsePrimaryConfigOptions();
    int parse();
    /// Applies the flags alone.
    int processForFlagOptions();

    /// Tells a mistake from an answer such as the help text, since they share their results.
    bool stoppedOnUnknownOption() const { return unknownOption_; }

    // Both take the argument without its '-'.
    int setFlagOption(const char* name);
    /// `colonPosition` counts from 1.
    int setAttributeOption(const char* text, int colonPosition);
    int addInputFilename(const char* name);

    void usage() const;
    /// Every name of a flag, and of an option with a value, that the parser takes: what the usage text must show.
    static std::vector<std::string_view> flagNames();
    static std::vector<std::string_view> valuedOptionNames();
    void printEncryptedPassword(const char* password) const;

private:
    int showInformation(std::string_view flag) const;
    void rejectOption(const char* text);
    void refuseOutputFormat(const char* text);
    void applyFrontEndDefaults();

    const char* programName_;
    std::vector<const char*> arguments_;
    woxIni& ini_;
    bool unknownOption_ = false;
};
