#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/Parser/AFPParser/Resources/woxResParser.h"
#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/common/woxTempFile.h"

class woxContainerObject;
class woxResObjectContainer;

/// Reads an object container, the envelope of a JPEG, a PDF, a TrueType font or other foreign data, into a
/// `woxResObjectContainer` that holds one `woxContainerObject`.
///
/// Images up to "ImageMaxCacheSize" stay in memory; anything larger, and every other kind of data, goes to a spool
/// file in the temporary directory. An image spooled so is read back at the end; any other container keeps the file,
/// which goes with it. A spool file that cannot be made, written or read back is an error that the parse passes on,
/// after removing the file: a container must never be lost without a word.
///
/// Containers of a kind that no output uses are read over and give nothing.
class woxObjectContainerParser : public woxResParser {
public:
    using woxResParser::woxResParser;

    int getLevelToShift() const override { return level_; }

    void initialize() override;
    std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) override;
    /// For a container that stands in a page or an overlay, with Begin Object Container just read from the shared
    /// stream. Its object environment group places it.
    std::unique_ptr<woxRes> parse(ResLocation location, woxStructuredField* begin);
    bool isSFTypeMatching(unsigned int typeId) const override {
        return typeId == typeIdOf(FieldId::BeginObjectContainer);
    }

    /// Whether the outputs use a container of this kind; false for null.
    static bool isProcessable(const woxContainerObject* container);
    /// Whether its data stays in memory up to the limit; false for null.
    static bool isImage(const woxContainerObject* container);

private:
    std::unique_ptr<woxRes> guarded(const std::function<void()>& read);
    static void completeImage(woxResObjectContainer& resource);
    woxContainerObject& container() const { return *container_; }

    void processSFIs();
    void beginObjectContainer();
    void objectEnvironmentGroup();
    void beginObjectEnvironmentGroup();
    void objectAreaDescriptor();
    void objectAreaPosition();
    void containerDataDescriptor();
    void mapContainerData();
    void mapDataResource();
    void endObjectEnvironmentGroup();
    void objectContainerData();
    void endObjectContainer();
    void parseAsExternalResource();

    void spool(woxByteSpan data);
    void openSpoolFile(woxByteSpan firstData);
    void writeToSpool(woxByteSpan data);
    [[noreturn]] void failSpool(ErrorId id, const char* path);
    void finishData();
    void releaseData();

    std::unique_ptr<woxContainerObject> container_;
    woxBytes data_;
    uint64_t received_ = 0;
    std::optional<woxTempFile> spool_;
    uint64_t memoryLimit_ = 0;
    /// The container stands in a page or an overlay, which its environment group places it on.
    bool onMedia_ = false;
    bool spoolFailed_ = false;
};
