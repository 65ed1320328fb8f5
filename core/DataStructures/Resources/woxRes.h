#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/Base/woxGeometry.h"
#include "deplibs/wox/common/woxNullableText.h"

class woxCoordinateSystem;
class woxMedia;
class woxVisitor;

/// Where a resource is read: in a resource group of the input, or from a file of its own.
enum class woxResLocation : int { Inline = 0, External = 1 };

/// The base of everything that pages refer to by name: overlays, page segments, fonts, code pages and the like.
///
/// The registry (`woxGlobalRes`) owns a resource until the end of the input, and every page that uses it shares it.
/// Parent, include position, included rotation and sequence id describe the one inclusion that is being written or
/// walked; whoever sets them has them only until the next inclusion does.
class woxRes {
public:
    enum class ResType : int {
        None = 0,
        Overlay = 1,
        PageSegment = 2,
        Font = 3,  ///< a coded font or a character set
        CodePage = 4,
        MediumMap = 5,
        FormDef = 6,
        GOCA = 7,
        ObjectContainer = 8,
    };

    /// Marks a resource as being worked on for a scope. Overlays can include themselves, directly or through others;
    /// a file can chain them far deeper than the machine stack goes, and a few kilobytes of overlays that each include
    /// the next twice make millions of inclusions. So resources are worked on no deeper than `kMaxDepth` inside one
    /// another, and no more than `kMostEntered` times inside the outermost one:
    ///
    ///     const woxRes::Visit visit(*overlay);
    ///     if (!visit.entered()) return;  // it is circular, lies too deep or comes too often
    class [[nodiscard]] Visit {
    public:
        static constexpr int kMaxDepth = 100;
        static constexpr long kMostEntered = 100'000;

        explicit Visit(woxRes& resource);
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;
        ~Visit();

        /// Why a resource would not be entered here; `None` where it would.
        enum class Refusal { None, Circular, TooDeep, TooOften };
        static Refusal refusalOf(const woxRes& resource);
        /// True the first time that it is asked after resources came too often inside the outermost one.
        static bool tellsTooOften() { return !std::exchange(toldTooOften_, true); }

        bool entered() const { return resource_; }

    private:
        woxRes* resource_ = nullptr;
        /// The resources being worked on inside one another, and how many were entered inside the outermost one.
        static inline int depth_ = 0;
        static inline long entered_ = 0;
        static inline bool toldTooOften_ = false;
    };

    woxRes() = default;
    woxRes(ResType type, const char* name) : type_(type), name_(name) {}
    woxRes(const woxRes&) = delete;
    woxRes& operator=(const woxRes&) = delete;
    virtual ~woxRes();

    /// What the listing shows beyond each resource's own facts.
    struct ListingOptions {
        /// The handles of each font, which TIFF output makes.
        bool fontHandles = false;
    };

    /// The resource's entry in the listing of the log.
    virtual std::string toString(const ListingOptions& options);
    /// Writes the content at a point.
    virtual void write(woxVisitor* visitor, _woxFloatPoint position) = 0;
    virtual void fixAbsPosition(woxCoordinateSystem& coordinates) = 0;
    /// Announces the resources that the content refers to.
    virtual void writeObjectReference(woxVisitor* visitor) = 0;

    /// "OLY", "PSEG" and so on. The name, which may be null, tells the kinds of font apart.
    static const char* getTypeAsString(ResType type, const char* name);

    ResType getType() const { return type_; }
    void setType(ResType type) { type_ = type; }

    /// The registry files a resource under the name it has when it is added.
    const char* getName() const { return name_.get(); }
    void setName(const char* name) { name_ = name; }
    const char* getAliasName() const { return aliasName_.get(); }
    void setAliasName(const char* name) { aliasName_ = name; }
    /// The name under which the resource was sought.
    const char* getPhysicalName() const { return physicalName_.get(); }
    void setPhysicalName(const char* name) { physicalName_ = name; }
    /// The file it was read from.
    const char* getFileName() const { return fileName_.get(); }
    void setFileName(const char* name) { fileName_ = name; }

    /// Whether it came from the input's own resource group.
    bool isInline() const { return inline_; }
    void setInline(bool isInline) { inline_ = isInline; }
    /// False for a placeholder.
    bool isFound() const { return found_; }
    void setFound(bool found) { found_ = found; }
    bool isAbsolutePositionFixed() const { return absolutePositionFixed_; }
    void setAbsolutePositionFixed(bool fixed) { absolutePositionFixed_ = fixed; }

    // The current inclusion

    woxMedia* getParent() const { return parent_; }
    void setParent(woxMedia* parent) { parent_ = parent; }
    _woxFloatPoint getIncludePos() const { return includePos_; }
    void setIncludePos(_woxFloatPoint position) { includePos_ = position; }
    uint16_t getIncludedXPosition() const { return static_cast<uint16_t>(static_cast<int64_t>(includePos_.x)); }
    uint16_t getIncludedYPosition() const { return static_cast<uint16_t>(static_cast<int64_t>(includePos_.y)); }
    uint16_t getIncludedRotation() const { return includedRotation_; }
    void setIncludedRotation(uint16_t degrees) { includedRotation_ = degrees; }
    int64_t getSequenceId() const { return sequenceId_; }
    void setSequenceId(int64_t id) { sequenceId_ = id; }

    // Resources that a script made or included

    bool isSFResource() const { return sfResource_; }
    void setSFResource(bool fromScript) { sfResource_ = fromScript; }
    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    /// The number of text objects that use a script's font.
    int getReferenceCount() const { return referenceCount_; }
    void setReferenceCount(int count) { referenceCount_ = count; }
    void incrementReferenceCount(int amount) { referenceCount_ += amount; }
    void decrementReferenceCount(int amount) { referenceCount_ -= amount; }

protected:
    /// The columns "Name" and "Inline" with which a listing entry begins.
    std::string listingHead() const;

private:
    ResType type_ = ResType::None;
    woxNullableText name_;
    woxNullableText aliasName_;
    woxNullableText physicalName_;
    woxNullableText fileName_;
    woxMedia* parent_ = nullptr;
    _woxFloatPoint includePos_;
    int64_t sequenceId_ = -1;
    int referenceCount_ = 0;
    int id_ = 0;
    uint16_t includedRotation_ = 0;
    bool inline_ = false;
    bool found_ = false;
    bool absolutePositionFixed_ = false;
    bool sfResource_ = false;
    bool visited_ = false;
};
