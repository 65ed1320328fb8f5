#pragma once

#include <memory>

#include "core/Base/woxLinkedList.h"
#include "core/Parser/AFPParser/Resources/woxResParser.h"

class woxImageObject;
class woxResPSEG;

/// Reads a page segment: its images and graphics, in their order, into a `woxResPSEG`.
class woxPSEGParser : public woxResParser {
public:
    using woxResParser::woxResParser;

    void initialize() override;
    std::unique_ptr<woxRes> parse(const char* name, ResLocation location, const char* physicalName) override;
    bool isSFTypeMatching(unsigned int typeId) const override;

private:
    woxResPSEG& segment() const;

    void parsePSEG();
    void beginPageSegment();
    void endPageSegment();
    void beginGraphicObject();
    void addImageList(woxLinkedList<woxImageObject>& images);
    void addImage(std::unique_ptr<woxImageObject> image);
    void skipBarCode(woxStructuredField& begin);
};
