#include "core/Parser/AFPParser/Resources/woxResGroupParser.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxException.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Image/woxImageObject.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"
#include "core/DataStructures/Resources/woxResObjectContainer.h"
#include "core/DataStructures/Resources/woxResPageDef.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxOverlayParser.h"
#include "core/Parser/AFPParser/Graphics/woxGocaParser.h"
#include "core/Parser/AFPParser/Image/woxIocaParser.h"
#include "core/Parser/AFPParser/PageDef/woxPageDefParser.h"
#include "core/Parser/AFPParser/Resources/woxCharSetParser.h"
#include "core/Parser/AFPParser/Resources/woxCodePageParser.h"
#include "core/Parser/AFPParser/Resources/woxCodedFontParser.h"
#include "core/Parser/AFPParser/Resources/woxFormDefParser.h"
#include "core/Parser/AFPParser/Resources/woxObjectContainerParser.h"
#include "core/Parser/AFPParser/Resources/woxPSEGParser.h"
#include "core/Parser/AFPParser/Triplets/woxTripletParser.h"
#include "core/Parser/AFPParser/woxFieldReading.h"
#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxModcaIds.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/common/woxText.h"

WOX_POOL_CONFIGURED_SERVICE(woxResGroupParser, ResGroupParser, DS_RESGROUP_PARSER);

namespace {

using Kind = woxResGroupParser::resObjectType;

constexpr char kComponent[] = "ResGroupParser";

/// The kind of a resource whose begin field stands in the group without a Begin Resource around it.
struct MemberKind {
    FieldId begin;
    Kind kind;
    bool pushedBack;
};

constexpr MemberKind kMembers[] = {
    {FieldId::BeginPageSegment, Kind::PageSegment, true},
    {FieldId::BeginCodePage, Kind::CodePage, true},
    {FieldId::BeginFont, Kind::CharacterSet, true},
    {FieldId::BeginCodedFont, Kind::CodedFont, true},
    {FieldId::BeginObjectContainer, Kind::ObjectContainer, true},
    {FieldId::BeginGraphicsObject, Kind::Graphics, false},
    {FieldId::BeginPageMap, Kind::PageDef, true},
    {FieldId::BeginFormMap, Kind::FormDef, true},
    {FieldId::BeginOverlay, Kind::Overlay, true},
    {FieldId::BeginBarCodeObject, Kind::BarCode, false},
    {FieldId::BeginImageObject, Kind::Image, true},
};

const MemberKind* memberOf(FieldId id) {
    const auto* found = std::ranges::find(kMembers, id, &MemberKind::begin);
    return found == std::end(kMembers) ? nullptr : found;
}

/// The resource object type that a Begin Resource names, read from its bytes without moving its read position; 0
/// where it names none.
int resourceObjectTypeOf(const woxStructuredField& begin) {
    constexpr size_t kReservedSize = 2;
    constexpr size_t kTripletHeadSize = 2;
    const woxByteSpan data = begin.bytes();
    // The triplets follow the name and the reserved bytes, each of its length, its id and its data.
    size_t at = kFieldNameSize + kReservedSize;
    while (at + kTripletHeadSize < data.size()) {
        const size_t length = data[at];
        if (length <= kTripletHeadSize || length > data.size() - at) return 0;
        if (data[at + 1] == toNumber(TripletId::ResourceObjectType)) return data[at + kTripletHeadSize];
        at += length;
    }
    return 0;
}

/// Runs a closing step on the way out of an error, which that error outranks.
template <typename Close>
void closeQuietly(const Close& close) {
    try {
        close();
    } catch (woxException* caught) {
        std::unique_ptr<woxException> ignored(caught);
    }
}

/// Makes a directory of its own, which nobody else may enter: under the name given, or that name with a number.
woxNullableText makePrivateDirectory(const std::string& base) {
    constexpr int kMostTries = 1000;
    const woxUnfinished::Hold held;
    for (int attempt = 0; attempt < kMostTries; ++attempt) {
        const std::string path = attempt == 0 ? base : base + '_' + std::to_string(attempt);
        if (::mkdir(path.c_str(), S_IRWXU) == 0) {
            woxUnfinished::add(path);
            return path;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace

woxResGroupParser::woxResGroupParser(const woxIni& settings) : woxAFPParser(settings) {}

woxResGroupParser::~woxResGroupParser() {
    // The shared stream may outlive this parser.
    if (pmIOStream && dumper_ && pmIOStream->getSegmentDumper() == dumper_.get()) pmIOStream->setSegmentDumper(nullptr);
}

void woxResGroupParser::setResDumper(std::unique_ptr<woxIOStream> dumper) {
    if (pmIOStream && dumper_ && pmIOStream->getSegmentDumper() == dumper_.get()) pmIOStream->setSegmentDumper(nullptr);
    dumper_ = std::move(dumper);
}

void woxResGroupParser::setResCachePath(const char* path) {
    cachePath_ = path;
    dumpNameUses_.clear();
}

void woxResGroupParser::initialize() {
    kind_ = resObjectType::None;
    name_.clear();
    fullName_.clear();
    beginTriplets_.clear();
}

// Reading a group

void woxResGroupParser::parse(woxStructuredField* begin, woxIOStream* input) {
    const woxTraceScope trace(kComponent, "parse(Overloaded)");
    if (!begin || !input) return;

    initialize();
    setSFIBlock(begin);
    beginResourceGroup();
    readFieldsThrough(
        FieldId::EndResourceGroup, [this, input](woxStructuredField&) { readMember(*input); }, input);
    listResources();
}

void woxResGroupParser::parse(const char* fileName) {
    const woxTraceScope trace(kComponent, "parse");
    woxIOStream file(fileName, settings());
    file.open();
    parseAlone(file);
}

void woxResGroupParser::parse(woxStream* stream) {
    const woxTraceScope trace(kComponent, "parse");
    if (!stream) return;
    woxIOStream input;
    input.open(stream);
    parseAlone(input);
}

void woxResGroupParser::parseAlone(woxIOStream& input) {
    woxIOStream* previous = std::exchange(pmIOStream, &input);
    const woxScopeExit restore([&] {
        input.setSegmentDumper(nullptr);
        pmIOStream = previous;
    });
    // The end of this file is not the end of the input that named it, and a group that stops short of its End
    // Resource Group keeps the resources it holds whole.
    try {
        woxStructuredField* first = getSFIBlock(&input);
        if (first->id() != FieldId::BeginResourceGroup) return unknownSFIId(first->getSFTypeID());
        parse(first, &input);
    } catch (woxException* caught) {
        std::unique_ptr<woxException> error(caught);
        if (!error->is(InfoId::EndOfSpool)) throw error.release();
        warnLineAndLog(LogFlag::Detail, "Warning! The resource group of %s ends without End Resource Group",
                       orEmpty(input.getName()));
    }
}

void woxResGroupParser::readMember(woxIOStream& input) {
    woxStructuredField& current = field();
    switch (current.id()) {
    case FieldId::BeginResource:
        if (!handleIfClassified([&] { parseResource(input); })) skipResource(input);
        return;
    case FieldId::EndResourceGroup: return endResourceGroup();
    default: break;
    }

    const MemberKind* member = memberOf(current.id());
    if (!member) return unknownSFIId(current.getSFTypeID());
    initialize();
    name_ = readFieldName(current);
    current.setSFDataIndex(0);
    // The resource's own parser begins with this field.
    if (member->pushedBack) input.setRevertLastReadSFIBlock(true);
    parseResource(member->kind);
}

void woxResGroupParser::skipResource(woxIOStream& input) {
    // A resource of unknown classification is passed over whole; the group and what follows it go on.
    while (true) {
        const FieldId id = getSFIBlock(&input)->id();
        if (id == FieldId::EndResource) return;
        if (id == FieldId::EndResourceGroup) return input.setRevertLastReadSFIBlock(true);
    }
}

void woxResGroupParser::beginResourceGroup() {
    const woxTraceScope trace(kComponent, "BeginResourceGroup");
    using enum TripletMask;
    readNamedField("BRG", "Begin Resource Group", CharacterSetId | Name | TimeStamp | Comment);
}

void woxResGroupParser::endResourceGroup() {
    const woxTraceScope trace(kComponent, "endResourceGroup");
    readNamedField("ERG", "End Resource Group", TripletMask::Name);
}

void woxResGroupParser::listResources() {
    if (!logWants(LogFlag::ResourceKinds)) return;
    woxGlobalRes& resources = theResources();
    resources.printShortForms();
    const char* spoolName = pmIOStream && pmIOStream->getStream() ? pmIOStream->getName() : nullptr;
    logLine(LogFlag::ResourceKinds, "\r\nList of Spool Level Global Resources at the end of resource group:");
    logLine(LogFlag::ResourceKinds, "\r\n=================================================================");
    logLine(LogFlag::ResourceKinds, "\r\nSpoolName: %s", orEmpty(spoolName));
    resources.printSpoolResourceInfo();
    logLine(LogFlag::ResourceKinds, "\r\nList of Process Level Global Resources at the end of resource group:");
    logLine(LogFlag::ResourceKinds, "\r\n===================================================================");
    resources.printProcessResourceInfo();
}

// Begin Resource

void woxResGroupParser::parseResource(woxIOStream& input) {
    const woxTraceScope trace(kComponent, "parseResource(overloaded)");
    beginResource();
    const int repeats = skipRepeatedBegins(input);
    takeKindFromFirstField(input);
    parseResource(kind_);
    readFieldsThrough(
        FieldId::EndResource,
        [this](woxStructuredField& next) {
            if (next.id() == FieldId::EndResource) return endResource();
            unknownSFIId(next.getSFTypeID());
        },
        &input);
    for (int repeat = 0; repeat < repeats; ++repeat) {
        if (getSFIBlock(&input)->id() != FieldId::EndResource) return input.setRevertLastReadSFIBlock(true);
        endResource();
    }
}

// Some producers write the Begin Resource twice, and its End twice after the resource: the repeat begins nothing.
int woxResGroupParser::skipRepeatedBegins(woxIOStream& input) {
    int repeats = 0;
    while (true) {
        woxStructuredField& next = *getSFIBlock(&input);
        const bool repeat = next.id() == FieldId::BeginResource && readFieldName(next) == name_ &&
                            resourceObjectTypeOf(next) == toNumber(kind_);
        next.setSFDataIndex(0);
        if (!repeat) {
            input.setRevertLastReadSFIBlock(true);
            return repeats;
        }
        if (repeats++ == 0) {
            logLineAt(LogFlag::Detail, next.getOffsetInFile(), "Warning! Begin Resource %s is repeated, read as one",
                      name_.c_str());
        }
    }
}

bool woxResGroupParser::beginResource() {
    const woxTraceScope trace(kComponent, "beginResource");
    initialize();
    woxStructuredField& current = field();
    name_ = readAndLogName("BRS", "Begin Resource");
    constexpr int kReservedSize = 2;
    if (current.getAvailableBytes() >= kReservedSize && current.getShort() != 0) {
        logLineAt(LogFlag::Detail, current.getOffsetInFile(), "Warning! Reserved Bytes Not Equal to 0x00");
    }

    beginTriplets_ = asText(current.unreadBytes());
    using enum TripletMask;
    woxTripletParser& found = readTriplets(ResourceObjectType, ObjectClassification | CharacterSetId | Name | Comment);
    if (kind_ == resObjectType::None) kind_ = static_cast<resObjectType>(found.getResourceType());
    if (const char* fullName = found.getReplaceFirstGID()) {
        fullName_ = fullName;
        found.setReplaceFirstGID(nullptr);
    }
    return true;
}

// Some producers name no type in the Begin Resource, or another than that of what it holds; the resource's own
// begin field tells its kind, and a coded font read as something else would leave its text in the wrong code page.
void woxResGroupParser::takeKindFromFirstField(woxIOStream& input) {
    woxStructuredField& first = *getSFIBlock(&input);
    const MemberKind* member = memberOf(first.id());
    if (member && member->kind != kind_) {
        logLine(LogFlag::Detail, "Warning! Resource %s of type 0x%x begins with SF TYPE ID : 0x%x, read as such",
                name_.c_str(), toNumber(kind_), first.getSFTypeID());
        kind_ = member->kind;
    }
    // The resource's parser begins with this field, as in a group without Begin Resource.
    first.setSFDataIndex(0);
    if (!member || member->pushedBack) input.setRevertLastReadSFIBlock(true);
}

void woxResGroupParser::endResource() {
    const woxTraceScope trace(kComponent, "endResource");
    readAndLogName("ERS", "End Resource");
}

// One resource

void woxResGroupParser::parseResource(resObjectType kind) {
    const woxTraceScope trace(kComponent, "parseResource");
    woxGlobalDSPool& pool = *woxGlobalDSPool::getSingleton();
    switch (kind) {
    case resObjectType::CharacterSet: return parseFont(*pool.getCharSetParser(), ".chs");
    case resObjectType::CodePage: return parseFont(*pool.getCodePageParser(), ".cdp");
    case resObjectType::CodedFont: return parseFont(*pool.getCodedFontParser(), ".cdf");
    case resObjectType::PageSegment: return parseNamed(*pool.getPSEGParser(), ".psg", "parsePageSegment");
    case resObjectType::Overlay: return parseNamed(*pool.getOverlayParser(), ".oly", "parseOverlay");
    case resObjectType::FormDef: return parseNamed(*pool.getFormDefParser(), ".fde", "parseFormMap");
    case resObjectType::PageDef: return parsePageMap();
    case resObjectType::ObjectContainer: return parseObjectContainer();
    case resObjectType::Graphics: return parseGraphicsObject();
    case resObjectType::Image: return parseImage();
    case resObjectType::BarCode: return skipBarCode();
    default: warnLineAndLog(LogFlag::Detail, "Warning! Unknown SF TYPE ID : 0x%x", field().getSFTypeID()); return;
    }
}

void woxResGroupParser::parseFont(woxResParser& parser, const char* extension) {
    setFoca(true);
    const woxScopeExit endFoca([this] { setFoca(false); });
    std::unique_ptr<woxRes> font = parseAndDump(parser, extension);
    if (!font) return;
    markAsRead(*font);
    registerResource(std::move(font));
}

void woxResGroupParser::parseNamed(woxResParser& parser, const char* extension, const char* step) {
    const woxTraceScope trace(kComponent, step);
    std::unique_ptr<woxRes> resource = parseAndDump(parser, extension);
    if (!resource) return;
    applyName(*resource, name_);
    markAsRead(*resource);
    registerResource(std::move(resource));
}

void woxResGroupParser::parsePageMap() {
    const woxTraceScope trace(kComponent, "parsePageMap");
    std::unique_ptr<woxRes> pageDef = parseAndDump(*woxGlobalDSPool::getSingleton()->getPageDefParser(), ".pde");
    if (!pageDef) return;
    applyName(*pageDef, name_);
    markAsRead(*pageDef);
    theResources().setResPageDef(std::unique_ptr<woxResPageDef>(static_cast<woxResPageDef*>(pageDef.release())));
}

void woxResGroupParser::parseObjectContainer() {
    const woxTraceScope trace(kComponent, "parseObjectContainer");
    const std::string& name = name_.empty() ? fullName_ : name_;
    // The AFP output carries the container as it came, from its copy.
    std::unique_ptr<woxRes> container = parseAndDump(*woxGlobalDSPool::getSingleton()->getObjectContainerParser(),
                                                     ".obj", name.empty() ? nullptr : name.c_str());
    if (!container) return;
    if (auto* held = dynamic_cast<woxResObjectContainer*>(container.get())) held->setBeginTriplets(beginTriplets_);
    if (!fullName_.empty() && container->getName() && !equalsIgnoringCase(container->getName(), fullName_)) {
        container->setAliasName(fullName_.c_str());
    } else {
        applyName(*container, name_);
    }
    markAsRead(*container);
    registerResource(std::move(container));
}

void woxResGroupParser::parseGraphicsObject() {
    const woxTraceScope trace(kComponent, "parseGrahicsObject");
    writeLog("GOCA : Graphic Object in Page");
    woxGocaParser& parser = *woxGlobalDSPool::getSingleton()->getGOCAParser();
    parser.setSFIBlock(getCurSFIBlock());
    std::unique_ptr<woxRes> graphics = parser.parse(name_.c_str(), woxResLocation::Inline, nullptr);
    if (!graphics) return;
    markAsRead(*graphics);
    registerResource(std::move(graphics));
}

void woxResGroupParser::parseImage() {
    const woxTraceScope trace(kComponent, "parseImage");
    woxStructuredField* beginImage = getSFIBlock();
    std::unique_ptr<woxImageObject> image = woxGlobalDSPool::getSingleton()->getIocaParser()->parse(beginImage);
    if (!image) return;

    // Pages place the image by Include Object, which finds it among the object containers.
    auto container = std::make_unique<woxResObjectContainer>(name_.c_str());
    if (const char* imageName = image->getImgName(); !isNullOrEmpty(imageName)) container->setAliasName(imageName);
    container->setColorDepth(image->getColorDepth());
    container->addObject(std::move(image));
    markAsRead(*container);
    registerResource(std::move(container));
}

void woxResGroupParser::skipBarCode() {
    while (true) {
        const woxStructuredField* next = getSFIBlock();
        warnLineAndLog(LogFlag::Content, "Warning! Ignoring SF TYPE ID : 0x%x", next->getSFTypeID());
        if (next->id() == FieldId::EndBarCodeObject) return;
    }
}

void woxResGroupParser::applyName(woxRes& resource, const std::string& name) const {
    if (isNullOrEmpty(resource.getName())) {
        resource.setName(name.c_str());
    } else if (!name.empty() && !equalsIgnoringCase(resource.getName(), name)) {
        resource.setAliasName(name.c_str());
    }
}

void woxResGroupParser::markAsRead(woxRes& resource) {
    resource.setFound(true);
    resource.setInline(pmIOStream && pmIOStream->isSpoolStream());
}

void woxResGroupParser::registerResource(std::unique_ptr<woxRes> resource) {
    theResources().add(std::move(resource));
}

// The copies for the AFP output

void woxResGroupParser::chkAndCreateResDumper() {
    const woxTraceScope trace(kComponent, "chkAndCreateResDumper");
    const woxIni& ini = settings();
    if (equalsIgnoringCase(orEmpty(ini.getResourceGroup()), "0")) return;

    if (!cachePath_) {
        const std::time_t start = woxGlobalDSPool::getSingleton()->getStartTime();
        std::tm local{};
        localtime_r(&start, &local);
        std::array<char, 32> stamp{};
        std::strftime(stamp.data(), stamp.size(), "%d%m%Y_%H%M%S", &local);
        // Two runs may start in the same second: each gets a directory of its own.
        cachePath_ = makePrivateDirectory(std::string(orEmpty(ini.getTempPath())) + "zul" + stamp.data());
        if (!cachePath_) return;
    }
    dumper_ = std::make_unique<woxIOStream>();
}

std::string woxResGroupParser::takeDumpPath(const char* extension) {
    // A blank name would give a hidden file; the blank it stands for is written as the escaped name would be.
    std::string fileName = name_.empty() ? "%20" : asFileName(name_);
    // The registry keeps the first of two resources of one name, and the AFP output copies it from its file, so a
    // later resource of that name must not replace the file. The escaped names hold no "~", so the number added
    // after one meets no other name.
    const int earlier = dumpNameUses_[fileName + extension]++;
    if (earlier > 0) fileName += '~' + std::to_string(earlier);
    return std::string(cachePath_.view()) + "/" + fileName + extension;
}

std::unique_ptr<woxRes> woxResGroupParser::parseAndDump(woxResParser& parser, const char* extension, const char* name) {
    if (!dumper_) chkAndCreateResDumper();

    woxIOStream* input = pmIOStream;
    const bool dumping = dumper_ && input && cachePath_;
    std::string dumpPath;
    if (dumping) {
        dumpPath = takeDumpPath(extension);
        dumper_->open(dumpPath.c_str(), true, settings());
        input->setSegmentDumper(dumper_.get());
    }
    const auto stopDumping = [&] {
        input->setSegmentDumper(nullptr);
        dumper_->close();
    };
    std::unique_ptr<woxRes> resource;
    try {
        resource = parser.parse(name ? name : name_.c_str(), woxResLocation::Inline, nullptr);
    } catch (...) {
        if (dumping) closeQuietly(stopDumping);
        throw;
    }
    if (!dumping) return resource;

    try {
        stopDumping();
    } catch (woxException* caught) {
        // The AFP output copies the resource from this file: a cut copy must not stand in for it.
        std::unique_ptr<woxException> error(caught);
        woxUtils::deleteFile(dumpPath.c_str());
        throw error.release();
    }
    if (resource) resource->setPhysicalName(dumpPath.c_str());
    return resource;
}
