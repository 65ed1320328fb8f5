#pragma once

#include <memory>

#include "core/DataStructures/Document/woxMedia.h"
#include "core/DataStructures/Document/woxPage.h"

/// The base of the pages of line-data, mixed-mode, raster and PDF input. Their parsers bind them, not the document.
class woxIPSPage : public woxPage, public woxMedia {
public:
    using ObjectList = woxMedia::ObjectList;

    /// The resolution is that of "IPSPageResolution".
    explicit woxIPSPage(const woxIni& settings);

    void write(woxVisitor* visitor) override;
    Type getType() const override { return Type::IPS; }
    virtual Type getSubType() const = 0;
    woxMedia& getMedia() override { return *this; }
    /// From both the media and the page.
    void deleteObjects(_obj_category category) override;

    void bind(const woxIni& settings) override;
    bool isBounded() const override {
        return isFontResListBounded() && isIncludedResListBounded() && isMediumResListBounded();
    }
    bool isFontResListBounded() const { return isBound(BindStep::FontRes); }
    /// Gives the texts their fonts, and translates nothing.
    void bindTextObjects(const woxIni& settings) override;

    /// Also sets the pool's coordinate system up for this page.
    virtual void fixAbsolutePosition(woxCoordinateSystem& coordinates);
    void writeIncludedResources(woxVisitor* visitor);
    void writeScriptIncludedResources(woxVisitor* visitor);

    // ---- Tags. The registry, a document and all its pages may share one list.

    const std::shared_ptr<woxTagList>& getMetainfoTagList() const { return tags_; }
    void setMetainfoTagList(std::shared_ptr<woxTagList> list);
    void addTag(std::unique_ptr<woxTag> tag);
    /// The tags that lead to this page's id.
    woxTag* getFirstTag();
    woxTag* getNextTag();
    /// Deletes the tag that the walk gave last. The walk goes on with the one after it.
    void removeTag();
    /// Deletes this tag of the list, if it is one; a walk that stood on it goes on with the one after it.
    void removeTag(const woxTag* tag);

protected:
    /// All of `write` but the trace. Gives the label by which a trace tells the way it ended.
    const char* writePage(woxVisitor* visitor);
    /// What lies between the objects that a script put below and those it put above.
    virtual void writeContent(woxVisitor& visitor);

private:
    std::shared_ptr<woxTagList> tags_;
    woxListWalk<woxTagNode> tagWalk_;
};
