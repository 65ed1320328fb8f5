#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/Parser/AFPParser/woxAFPParser.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxRes;
class woxResParser;
class woxStream;

/// Reads a resource group: hands each resource to the parser of its kind, and registers what that builds.
///
/// Unless "ResourceGroup" is "0" it also copies each font, overlay, page segment, form definition and page definition
/// into a file in a temporary directory, from which the AFP output takes them. The driver removes that directory.
class woxResGroupParser : public woxAFPParser {
public:
    /// MO:DCA's codes of resource objects. A file may give any other value.
    enum class resObjectType : uint8_t {
        None = 0x00,
        Graphics = 0x03,
        BarCode = 0x05,
        Image = 0x06,
        CharacterSet = 0x40,
        CodePage = 0x41,
        CodedFont = 0x42,
        ObjectContainer = 0x92,
        PageSegment = 0xFB,
        Overlay = 0xFC,
        PageDef = 0xFD,
        FormDef = 0xFE,
    };

    explicit woxResGroupParser(const woxIni& settings);
    ~woxResGroupParser() override;

    Type getType() const override { return Type::ResourceGroup; }
    void initialize();

    /// With Begin Resource Group just read from the shared input stream. The end of the input passes through.
    void parse(woxStructuredField* begin) { parse(begin, pmIOStream); }
    /// The resources' own parsers read from the shared stream, so `input` must be that one.
    void parse(woxStructuredField* begin, woxIOStream* input);
    /// These two read a group that stands alone, and leave the shared stream as it was. The caller keeps `stream`.
    void parse(const char* fileName);
    void parse(woxStream* stream);

    /// The directory of the copies; null until one was made.
    const char* getResCachePath() const { return cachePath_.get(); }
    void setResCachePath(const char* path);
    woxIOStream* getResDumper() const { return dumper_.get(); }
    void setResDumper(std::unique_ptr<woxIOStream> dumper);

    resObjectType getResObjectType() const { return kind_; }
    void setResObjectType(resObjectType kind) { kind_ = kind; }
    /// Whether a character set, code page or coded font is being read.
    bool isFoca() const { return foca_; }
    void setFoca(bool foca) { foca_ = foca; }

private:
    void parseAlone(woxIOStream& input);
    void readMember(woxIOStream& input);
    void skipResource(woxIOStream& input);
    void beginResourceGroup();
    void endResourceGroup();
    static void listResources();

    void parseResource(woxIOStream& input);
    bool beginResource();
    /// Passes over the copies of the Begin Resource just read that follow it; gives how many there were.
    int skipRepeatedBegins(woxIOStream& input);
    void takeKindFromFirstField(woxIOStream& input);
    void endResource();

    void parseResource(resObjectType kind);
    void parseFont(woxResParser& parser, const char* extension);
    void parseNamed(woxResParser& parser, const char* extension, const char* step);
    void parsePageMap();
    void parseObjectContainer();
    void parseGraphicsObject();
    void parseImage();
    void skipBarCode();
    void applyName(woxRes& resource, const std::string& name) const;
    static void markAsRead(woxRes& resource);
    static void registerResource(std::unique_ptr<woxRes> resource);

    void chkAndCreateResDumper();
    std::string takeDumpPath(const char* extension);
    /// Parses the resource of the name, or of the one that Begin Resource gave, and keeps a copy of its fields in a
    /// file of its own, from which the AFP output copies it.
    std::unique_ptr<woxRes> parseAndDump(woxResParser& parser, const char* extension, const char* name = nullptr);

    resObjectType kind_ = resObjectType::None;
    std::string name_;
    std::string fullName_;
    std::string beginTriplets_;  ///< Those of the Begin Resource, as they came.
    bool foca_ = false;
    std::unique_ptr<woxIOStream> dumper_;
    woxNullableText cachePath_;
    /// How many copies of the directory went under each file name, so that none is written twice.
    std::unordered_map<std::string, int> dumpNameUses_;
};
