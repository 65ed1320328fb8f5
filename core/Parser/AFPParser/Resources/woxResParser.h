#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/DataStructures/Resources/woxRes.h"
#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxNullableText.h"

/// The base of the parsers that read one named resource: inline, where the shared input stream stands, or from a file
/// that it finds and that takes the place of the shared stream meanwhile. A subclass reads:
///
///     void woxPSEGParser::initialize() { prepare(objectType::PageSegment, settings().getPageSegExtension()); }
///
///     std::unique_ptr<woxRes> woxPSEGParser::parse(const char* name, ResLocation location, const char* physicalName) {
///         return readResource(name, location, physicalName, [this] {
///             if (!readBeginField()) return;
///             woxResPSEG& segment = beginResource<woxResPSEG>();
///             ...
///         });
///     }
///
/// A parser must not be entered again while its own file is open.
///
/// Names come from the print data, so one with a '/', a '*' or a control character in it is never found. Only the
/// form definition and the page definition that the configuration names may have a directory part.
class woxResParser : public woxAFPParser {
public:
    using ResLocation = woxResLocation;
    using PathList = std::vector<std::string>;

    static constexpr char kAnyExtension[] = "*";

    /// The settings must outlive the parser. The first parser of a kind keeps in them what is left of its configured
    /// paths, and the resource path settles there on its first use.
    explicit woxResParser(woxIni& settings);
    ~woxResParser() override;

    /// Prepares for one resource at the location that is set. `parse` calls it; so does whoever only wants to search.
    virtual void initialize() = 0;
    /// Null when the resource cannot be found or read, which has then been reported. The file is sought under
    /// `physicalName` if that is not null.
    virtual std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) = 0;
    /// Whether a file that begins with this field (0xA85F, without the class code) holds this parser's kind.
    virtual bool isSFTypeMatching(unsigned int typeId) const = 0;

    /// For the driver, at the start of each input: its directory is searched last, and earlier searches are forgotten.
    static void setInputFilename(const char* name);

    ResLocation getResLocation() const { return location_; }
    void setResLocation(ResLocation location) { location_ = location; }
    bool isExternal() const { return location_ == ResLocation::External; }
    const char* getResName() const { return name_.get(); }
    /// Strips the name.
    void setResName(const char* name);
    /// The name that is sought; after `open`, the path of the file.
    const char* getResPhysicalName() const { return physicalName_.get(); }
    void setResPhysicalName(const char* name) { physicalName_ = name; }
    /// Without the dot. With `kAnyExtension` a file is taken by its first field.
    const char* getResExtension() const { return extension_.get(); }
    void setResExtension(const char* extension) { extension_ = extension; }
    /// Borrowed from the configuration; may be null.
    const PathList* getResPathList() const { return paths_; }
    void setResPathList(const PathList* paths) { paths_ = paths; }
    bool isPathValidityChecked() const { return pathsChecked_; }
    void setPathValidityChecked(bool checked) { pathsChecked_ = checked; }
    const char* getPrevFileName() const { return previousFileName_.get(); }
    void setPrevFileName(const char* name) { previousFileName_ = name; }
    uint64_t getPrevFileOffset() const { return previousFileOffset_; }
    void setPrevFileOffset(uint64_t offset) { previousFileOffset_ = offset; }

    /// Drops, with a warning, what is neither a directory nor a logical location. Null when nothing is left.
    static PathList* validateResPaths(const woxIni& settings, PathList* paths, const char* label);

    // ---- The search. Each gives the path of a file, or no text. Names are compared ignoring case.

    /// The physical name in the parser's own directories, then the resource path, then the directory of the input.
    /// A file found on a logical location is open as the shared stream until `revertToPrevFile`.
    woxNullableText getResFile();
    /// In the parser's own directories only.
    woxNullableText findFile() { return findFile(paths_, getResPhysicalName(), getResExtension()); }
    woxNullableText findFile(const PathList* directories, const char* name, const char* extension);
    /// In one directory; failing that with another second character for a font, and with any extension unless strict.
    woxNullableText findFileExt(const char* directory, const char* name, const char* extension);
    /// In one directory, as it stands.
    woxNullableText findFile(const char* directory, const char* name, const char* extension);
    woxNullableText findFTPFile(const char* locationPath, const char* name, const char* extension);
    bool isTimeStampProcess() const;

    /// Finds the file and makes it the shared input stream. Raises E058 when there is none.
    int open() override;
    /// Closes the file, if one is open, and gives the interrupted reader its stream back.
    void revertToPrevFile();

protected:
    /// What every `initialize` does: forgets the last resource and its names and, before the first external read,
    /// checks the configured search path of the kind, which falls back on the resource path.
    void prepare(objectType kind, const char* extension);

    /// What every `parse` does around `read`, which builds the resource from the shared stream. A `woxException`
    /// gives null; anything else that is thrown passes. Either way the shared stream is restored.
    std::unique_ptr<woxRes> readResource(const char* name, ResLocation location, const char* physicalName,
                                         const std::function<void()>& read);
    /// The same without initializing, naming and opening, for a parser that does those in its own way.
    std::unique_ptr<woxRes> finishResource(const std::function<void()>& read);
    /// The same from a stream that the caller has opened, which stays the shared one while `read` runs.
    std::unique_ptr<woxRes> readResourceFrom(woxStream& stream, ResLocation location, const char* physicalName,
                                             const std::function<void()>& read);
    /// Makes an open stream the shared one until `revertToPrevFile`.
    void switchTo(std::unique_ptr<woxIOStream> stream);
    /// The rest of the file that the last search found on a logical location; nothing when it found none there.
    woxBytes readRemoteFile();

    /// Reads the next field, and reports it as unexpected unless `isSFTypeMatching`.
    bool readBeginField();
    /// Starts the resource under construction, with the resource name, the physical name and the file it has opened.
    template <typename Resource>
    Resource& beginResource() {
        resource_ = std::make_unique<Resource>(getResName());
        describeSource(*resource_);
        return static_cast<Resource&>(*resource_);
    }

    std::unique_ptr<woxRes> resource_;  ///< under construction

private:
    void checkSearchPath();
    void describeSource(woxRes& resource) const;

    woxNullableText searchEverywhere();
    bool isSafeName(const char* name) const;
    bool isFontKind() const;
    bool isStoodInForByMapping() const;
    woxNullableText findFileOrVariant(const char* directory, const char* name, const char* extension);
    bool matchesName(std::string_view fileName, std::string_view name) const;
    bool holdsOwnKind(const std::string& path) const;
    const std::vector<std::string>& entriesOf(const std::string& directory);
    void forgetEarlierInputs();

    static inline woxNullableText inputFilename_;
    static inline uint64_t inputNumber_ = 0;

    /// Those of `settings()`, where the search paths are written.
    woxIni& pathSettings_;

    ResLocation location_ = ResLocation::External;
    woxNullableText name_;
    woxNullableText physicalName_;
    woxNullableText extension_;
    const PathList* paths_ = nullptr;
    bool pathsChecked_ = false;
    woxNullableText previousFileName_;
    uint64_t previousFileOffset_ = 0;

    bool switched_ = false;
    woxIOStream* previousStream_ = nullptr;
    std::unique_ptr<woxIOStream> file_;
    woxIOStream* remoteFile_ = nullptr;  ///< The pool's stream on which the last search ended.

    // What the disk said during one input. The input's directory may hold a whole night's spools.
    uint64_t searchedInput_ = inputNumber_;
    std::unordered_map<std::string, woxNullableText> results_;
    std::unordered_map<std::string, std::vector<std::string>> listings_;
};
