#include "core/Parser/AFPParser/Resources/woxResParser.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxLogicalLocation.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Fonts/woxMappingDef.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "deplibs/wox/common/woxText.h"

namespace {

using objectType = woxAFPParser::objectType;

/// Where each kind of resource is sought, and how its warnings name it.
struct KindPaths {
    objectType kind;
    PathSetting setting;
    const char* fallbackWarning;
    const char* fallbackLabel;
    const char* label;
};

constexpr char kNoPathWarning[] = "Warning! No %s path valid, using resource path %s";

constexpr KindPaths kKindPaths[] = {
    {objectType::Overlay, PathSetting::OverlayList, kNoPathWarning, "Overlay", "Overlay"},
    {objectType::PageSegment, PathSetting::PageSegmentList, kNoPathWarning, "PageSegment", "Page Segment"},
    {objectType::FormDef, PathSetting::FormDefList, kNoPathWarning, "FormDef", "FormDef"},
    {objectType::CharacterSet, PathSetting::AFPFontList, kNoPathWarning, "AFPFont", "AFPFont"},
    {objectType::CodePage, PathSetting::AFPFontList, "Warning! AFPFontPath list is empty, using resource path %s",
     nullptr, "AFPFont"},
    {objectType::CodedFont, PathSetting::AFPFontList, kNoPathWarning, "AFPFont", "AFPFont"},
    {objectType::ObjectContainer, PathSetting::ObjectContainerList,
     "Warning! No valid Object Container path(s) found, using resource path %s", nullptr, "Object Container"},
    {objectType::PageDef, PathSetting::PageDefList, kNoPathWarning, "PageDef", "PageDef"},
};

const KindPaths* pathsOf(objectType kind) {
    const auto* found = std::ranges::find(kKindPaths, kind, &KindPaths::kind);
    return found == std::end(kKindPaths) ? nullptr : found;
}

/// A logical location that the configuration knows, or a directory.
bool isUsableDirectory(const woxIni& settings, const char* path) {
    if (isNullOrEmpty(path)) return false;
    return woxUtils::isFTPPath(path) ? woxUtils::isFTPPathValid(settings, path) : woxUtils::isDirectory(path);
}

std::string joined(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (!path.empty() && !path.ends_with('/')) path += '/';
    return path.append(name);
}

bool isAnyExtension(const char* extension) {
    return extension && equalsIgnoringCase(extension, woxResParser::kAnyExtension);
}

/// Whether the file can begin with a structured field, with or without its 0x5A. Saves the warnings that the field
/// reader gives for a text file.
bool looksLikeAFP(const std::string& path) {
    const woxFileHandle file = woxUtils::openFile(path.c_str(), 'r');
    std::array<uint8_t, 4> start{};
    if (!file || std::fread(start.data(), 1, start.size(), file.get()) != start.size()) return false;
    const bool bare = start[2] == kFieldClassCode;
    const bool behindCarriageControl = start[0] == kFieldCarriageControl && start[3] == kFieldClassCode;
    return bare || behindCarriageControl;
}

}  // namespace

woxResParser::woxResParser(woxIni& settings) : woxAFPParser(settings), pathSettings_(settings) {}

woxResParser::~woxResParser() {
    // A parser that dies with its file open must not leave the shared stream pointing into that file.
    if (switched_) pmIOStream = previousStream_;
}

void woxResParser::setInputFilename(const char* name) {
    inputFilename_ = name;
    ++inputNumber_;
}

void woxResParser::setResName(const char* name) {
    name_ = name ? woxNullableText(std::string(trimmed(name))) : woxNullableText();
}

// Preparing

void woxResParser::prepare(objectType kind, const char* extension) {
    resource_.reset();
    setObjectType(kind);
    name_.reset();
    physicalName_.reset();
    setResExtension(extension);
    if (isExternal() && !pathsChecked_) checkSearchPath();
}

void woxResParser::checkSearchPath() {
    pathsChecked_ = true;
    const KindPaths* kindPaths = pathsOf(getObjectType());
    if (!kindPaths) return;

    // The first parser of a kind checks the configured paths and keeps in the settings what is left of them, and the
    // resource path is checked on its first use with a fallback: both change the settings.
    woxIni& ini = pathSettings_;
    PathList* configured = ini.getSearchPathList(kindPaths->setting);
    if (!configured) return;
    if (configured->empty()) {
        const char* resourcePath = ini.getResourcePath();
        if (isUsableDirectory(ini, resourcePath)) {
            if (kindPaths->fallbackLabel) {
                warnLineAndLog(LogFlag::Detail, kindPaths->fallbackWarning, kindPaths->fallbackLabel, resourcePath);
            } else {
                warnLineAndLog(LogFlag::Detail, kindPaths->fallbackWarning, resourcePath);
            }
            *configured = {resourcePath};
        }
    } else if (!validateResPaths(ini, configured, kindPaths->label)) {
        configured->clear();
    }
    paths_ = configured->empty() ? nullptr : configured;
}

woxResParser::PathList* woxResParser::validateResPaths(const woxIni& settings, PathList* paths, const char* label) {
    if (!paths) return nullptr;
    std::erase_if(*paths, [&settings, label](const std::string& path) {
        if (isUsableDirectory(settings, path.c_str())) return false;
        warnLineAndLog(LogFlag::Detail, "Warning! %s path (%s) is not valid", label, path.c_str());
        return true;
    });
    return paths->empty() ? nullptr : paths;
}

// The search

bool woxResParser::isTimeStampProcess() const {
    const objectType kind = getObjectType();
    const bool timeStamped =
        kind == objectType::Overlay || kind == objectType::PageSegment || kind == objectType::FormDef;
    return timeStamped && settings().isCustomer("PELLORA");
}

bool woxResParser::isFontKind() const {
    return getObjectType() == objectType::CharacterSet || getObjectType() == objectType::CodedFont;
}

// A missing font or code page is no error where the font mapping stands in for it: a code page search says so itself
// where its default must serve, while a font that the mapping does not name would fall to its default unseen.
bool woxResParser::isStoodInForByMapping() const {
    if (getObjectType() == objectType::CodePage) return true;
    if (!isFontKind()) return false;
    const woxMappingDef& mapping = theMappingDef();
    const char* name = getResPhysicalName();
    return !mapping.isOpen() || mapping.getCharSet(name, false) || mapping.getCodedFont(name, false);
}

bool woxResParser::isSafeName(const char* name) const {
    if (isNullOrEmpty(name)) return false;
    // Only the configuration names a form or page definition by its path.
    const bool mayHaveDirectory = getObjectType() == objectType::FormDef || getObjectType() == objectType::PageDef;
    return std::ranges::none_of(std::string_view(name), [mayHaveDirectory](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '*' || (c == '/' && !mayHaveDirectory);
    });
}

void woxResParser::forgetEarlierInputs() {
    if (searchedInput_ == inputNumber_) return;
    searchedInput_ = inputNumber_;
    results_.clear();
    listings_.clear();
}

woxNullableText woxResParser::getResFile() {
    const char* name = getResPhysicalName();
    if (!isSafeName(name)) return {};

    forgetEarlierInputs();
    const std::string key = std::string(name) + '\n' + orEmpty(getResExtension());
    if (const auto known = results_.find(key); known != results_.end()) return known->second;

    remoteFile_ = nullptr;
    woxNullableText found = searchEverywhere();
    // A hit on a logical location has opened its stream, which must happen again next time.
    if (!remoteFile_) results_.emplace(key, found);
    return found;
}

woxNullableText woxResParser::searchEverywhere() {
    const char* name = getResPhysicalName();
    const char* extension = getResExtension();
    if (woxNullableText found = findFile()) return found;

    // Checked on its first use, with a fallback that changes the settings.
    const char* resourcePath = pathSettings_.getResourcePath();
    const bool searchedFirst =
        paths_ && !paths_->empty() && resourcePath && equalsIgnoringCase(paths_->front(), resourcePath);
    if (!isNullOrEmpty(resourcePath) && !searchedFirst) {
        if (woxNullableText found = findFileExt(resourcePath, name, extension)) return found;
    }

    woxNullableText inputDirectory = woxUtils::getPathString(inputFilename_.get());
    return findFileExt(inputDirectory.orElse("./"), name, extension);
}

woxNullableText woxResParser::findFile(const PathList* directories, const char* name, const char* extension) {
    if (!directories) return {};
    for (const std::string& directory : *directories) {
        if (woxNullableText found = findFileExt(directory.c_str(), name, extension)) return found;
    }
    return {};
}

woxNullableText woxResParser::findFileExt(const char* directory, const char* name, const char* extension) {
    if (woxNullableText found = findFileOrVariant(directory, name, extension)) return found;
    if (isAnyExtension(extension) || settings().isStrict()) return {};
    return findFileOrVariant(directory, name, kAnyExtension);
}

woxNullableText woxResParser::findFileOrVariant(const char* directory, const char* name, const char* extension) {
    if (woxNullableText found = findFile(directory, name, extension)) return found;
    if (!isFontKind() || !name || std::strlen(name) < 2 || upperCase(name[1]) == 'Z') return {};

    // Character sets of one family differ in their second character, which a search may leave open.
    std::string variant = name;
    if (woxUtils::isFTPPath(directory)) {
        variant[1] = variant[1] == '0' ? '1' : '0';
    } else {
        variant[1] = '?';
    }
    return findFile(directory, variant.c_str(), extension);
}

bool woxResParser::matchesName(std::string_view fileName, std::string_view name) const {
    if (fileName.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // The one wildcard: the second character of a font name.
        if (i == 1 && name[i] == '?' && isFontKind()) continue;
        if (upperCase(fileName[i]) != upperCase(name[i])) return false;
    }
    return true;
}

const std::vector<std::string>& woxResParser::entriesOf(const std::string& directory) {
    auto listed = listings_.find(directory);
    if (listed == listings_.end()) {
        std::vector<std::string> files;
        for (std::string& entry : woxUtils::listDirectory(directory.c_str()).value_or(std::vector<std::string>())) {
            if (woxUtils::isFile(joined(directory, entry).c_str())) files.push_back(std::move(entry));
        }
        listed = listings_.emplace(directory, std::move(files)).first;
    }
    return listed->second;
}

bool woxResParser::holdsOwnKind(const std::string& path) const {
    if (!looksLikeAFP(path)) return false;
    try {
        woxIOStream candidate(path.c_str(), settings());
        candidate.open();
        const woxStructuredField* first = readNextField(candidate, [](woxStructuredField&) {});
        return isSFTypeMatching(first->getSFTypeID());
    } catch (woxException* caught) {
        // A damaged candidate is passed over like any other that holds something else.
        std::unique_ptr<woxException> error(caught);
        return false;
    }
}

woxNullableText woxResParser::findFile(const char* directory, const char* name, const char* extension) {
    if (!directory || isNullOrEmpty(name)) return {};
    if (woxUtils::isFTPPath(directory)) return findFTPFile(directory, name, extension);
    const bool anyExtension = isAnyExtension(extension);
    if (anyExtension && isTimeStampProcess()) return {};

    // A name of the configuration may bring a directory of its own, relative to the search path or absolute.
    const std::filesystem::path wanted = std::filesystem::path(directory) / name;
    const std::string folder = wanted.parent_path().string();
    const std::string base = wanted.filename().string();
    if (base.empty()) return {};

    const std::vector<std::string>& entries = entriesOf(folder);
    if (anyExtension) {
        for (const std::string& entry : entries) {
            const std::string_view candidate(entry);
            const bool qualifies =
                candidate.size() == base.size() || (candidate.size() > base.size() && candidate[base.size()] == '.');
            if (!qualifies || !matchesName(candidate.substr(0, base.size()), base)) continue;
            const std::string path = joined(folder, entry);
            if (holdsOwnKind(path)) return path;
        }
        return {};
    }

    std::string fileName = base;
    if (!isNullOrEmpty(extension)) fileName.append(".").append(extension);
    for (const std::string& entry : entries) {
        if (matchesName(entry, fileName)) return joined(folder, entry);
    }
    return {};
}

woxNullableText woxResParser::findFTPFile(const char* locationPath, const char* name, const char* extension) {
    if (isAnyExtension(extension)) extension = nullptr;
    const char* locationName = locationPath + 1;
    woxIOStream* remote = woxGlobalDSPool::getSingleton()->getIOStream(locationName);
    if (!remote) {
        warnLineAndLog(LogFlag::Detail, "Warning! Error in creating IO Stream for Logical Location (%s)", locationName);
        return {};
    }

    std::string remoteName = upperCase(name);
    std::string foundName = name;
    if (!isNullOrEmpty(extension)) {
        remoteName.append(".").append(extension);
        foundName.append(".").append(extension);
    }
    constexpr auto kFileNameProperty = static_cast<woxStream::woxPropertyName>(13);
    try {
        remote->setProperty(kFileNameProperty, remoteName.c_str());
        remote->open();
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        try {
            remote->close();
        } catch (woxException* closing) {
            std::unique_ptr<woxException> ignored(closing);
        }
        if (error->is(ErrorId::FtpOpenFailed)) return {};
        throw error.release();
    }

    remoteFile_ = remote;
    previousStream_ = pmIOStream;
    pmIOStream = remote;
    switched_ = true;
    return joined(locationPath, foundName);
}

// Opening and closing

int woxResParser::open() {
    if (isTimeStampProcess()) {
        warnLineAndLog(LogFlag::Detail,
                       "Warning! Search of resource file with time stamp not implemented under UNIX. Using (%s.%s)",
                       orEmpty(getResPhysicalName()), orEmpty(getResExtension()));
    }
    previousFileName_.reset();
    previousFileOffset_ = 0;

    const woxNullableText path = getResFile();
    if (!path) {
        if (isStoodInForByMapping()) {
            throwMessage(woxMessage(ErrorId::ResourceNotFound).unprinted(), orEmpty(getResPhysicalName()));
        }
        theResources().countMissingResource();
        throwMessage(ErrorId::ResourceNotFound, orEmpty(getResPhysicalName()));
    }

    warnLineAndLog(LogFlag::General, "Loading resource file %s", path.get());
    if (!switched_) {
        auto file = std::make_unique<woxIOStream>(path.get(), settings());
        file->open();
        switchTo(std::move(file));
    }
    setResPhysicalName(path.get());
    return 0;
}

void woxResParser::switchTo(std::unique_ptr<woxIOStream> stream) {
    previousStream_ = pmIOStream;
    file_ = std::move(stream);
    pmIOStream = file_.get();
    switched_ = true;
}

woxBytes woxResParser::readRemoteFile() {
    woxBytes content;
    if (!remoteFile_ || pmIOStream != remoteFile_) return content;
    woxStream& remote = *remoteFile_->getStream();
    try {
        for (;;) {
            const woxByteSpan window = remote.peek();
            appendBytes(content, window);
            remote.skipBytes(static_cast<int>(window.size()));
        }
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        if (!error->isEndOfInput()) throw error.release();
    }
    return content;
}

void woxResParser::revertToPrevFile() {
    if (!switched_) return;
    logLine(LogFlag::General, "Closing Resource file : %s\r\n", orEmpty(getResName()));
    try {
        if (remoteFile_ && pmIOStream == remoteFile_) {
            remoteFile_->close();
        }
        file_.reset();
    } catch (woxException* caught) {
        std::unique_ptr<woxException> ignored(caught);
    }
    remoteFile_ = nullptr;
    pmIOStream = previousStream_;
    switched_ = false;
    if (previousStream_) setSFIBlock(previousStream_->getCurrentSFIBlock());
}

// Reading

std::unique_ptr<woxRes> woxResParser::readResource(const char* name, ResLocation location, const char* physicalName,
                                                   const std::function<void()>& read) {
    setResLocation(location);
    initialize();
    setResName(name);
    setResPhysicalName(physicalName ? physicalName : getResName());
    return finishResource([&] {
        if (isExternal()) open();
        read();
    });
}

std::unique_ptr<woxRes> woxResParser::readResourceFrom(woxStream& stream, ResLocation location,
                                                       const char* physicalName, const std::function<void()>& read) {
    setResLocation(location);
    resource_.reset();
    setResName(orEmpty(stream.getName()));
    setResPhysicalName(physicalName ? physicalName : getResName());
    return finishResource([&] {
        auto input = std::make_unique<woxIOStream>();
        input->open(&stream);
        switchTo(std::move(input));
        read();
    });
}

std::unique_ptr<woxRes> woxResParser::finishResource(const std::function<void()>& read) {
    try {
        read();
    } catch (woxException* caught) {
        // It has reported itself.
        std::unique_ptr<woxException> error(caught);
        resource_.reset();
        revertToPrevFile();
        // A record of the input that is no structured field is an error of the input, in a resource as anywhere.
        if (!isExternal() && error->is(ErrorId::FieldIntroducerMissing)) throw error.release();
        return nullptr;
    } catch (...) {
        resource_.reset();
        revertToPrevFile();
        throw;
    }
    revertToPrevFile();
    return std::move(resource_);
}

bool woxResParser::readBeginField() {
    const woxStructuredField* first = getSFIBlock();
    if (isSFTypeMatching(first->getSFTypeID())) return true;
    unknownSFIId(first->getSFTypeID());
    return false;
}

void woxResParser::describeSource(woxRes& resource) const {
    resource.setPhysicalName(getResPhysicalName());
    // Only a file that this parser has opened is the resource's; one read in another way leaves the shared stream to
    // the input, which may hold no stream at all.
    if (isExternal() && switched_) resource.setFileName(pmIOStream->getName());
}
