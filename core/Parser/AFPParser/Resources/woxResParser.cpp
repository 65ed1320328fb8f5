#include "core/Parser/AFPParser/Resources/woxResParser.h"

#include <memory>
#include <utility>

#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/DataStructures/woxString.h"
#include "deplibs/wox/common/woxNotBuilt.h"
#include "deplibs/wox/common/woxText.h"

// TODO(afp-resources): the file search, the search paths and the switch to a resource file. What stands here reads
// resources inline, where the shared input stream is.

void woxResParser::setInputFilename(const char*) {}

woxResParser::woxResParser() = default;

woxResParser::~woxResParser() {
    revertToPrevFile();
}

void woxResParser::setResName(const char* name) {
    name_ = name ? std::string(trimmed(name, woxString::kWhiteSpace)).c_str() : nullptr;
}

int woxResParser::open() {
    throwNotBuilt("Reading resource files");
}

void woxResParser::revertToPrevFile() {
    if (!switched_) return;
    switched_ = false;
    file_.reset();
    pmIOStream = previousStream_;
}

void woxResParser::prepare(objectType kind, const char* extension) {
    resource_.reset();
    setObjectType(kind);
    setResExtension(extension);
    name_.reset();
    physicalName_.reset();
}

std::unique_ptr<woxRes> woxResParser::readResource(const char* name, ResLocation location, const char* physicalName,
                                                   const std::function<void()>& read) {
    setResLocation(location);
    initialize();
    setResName(name);
    setResPhysicalName(physicalName ? physicalName : name);
    return finishResource([&] {
        if (isExternal()) open();
        read();
    });
}

std::unique_ptr<woxRes> woxResParser::finishResource(const std::function<void()>& read) {
    try {
        read();
    } catch (woxException* caught) {
        const std::unique_ptr<woxException> error(caught);
        revertToPrevFile();
        resource_.reset();
        return nullptr;
    } catch (...) {
        revertToPrevFile();
        resource_.reset();
        throw;
    }
    revertToPrevFile();
    return std::move(resource_);
}

bool woxResParser::readBeginField() {
    const woxStructuredField& first = *getSFIBlock();
    if (isSFTypeMatching(first.getSFTypeID())) return true;
    unknownSFIId(first.getSFTypeID());
    return false;
}

void woxResParser::describeSource(woxRes& resource) const {
    resource.setPhysicalName(getResPhysicalName());
    if (isExternal()) resource.setFileName(pmIOStream->getName());
}
