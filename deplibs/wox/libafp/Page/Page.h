#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Document/DocumentFields.h"
#include "deplibs/wox/libafp/Neutral/Page.h"

namespace wox::afp {

class ActiveEnvironmentGroup;
class GOCA;
class IncludeObject;
class PresentationText;

/// A MO:DCA page, written once. Its content stands in the order added. Texts and rules in a row share one
/// presentation text object, which anything else that draws closes. A graphics object stays open to more orders
/// until anything but text and rules is added after it: orders added to it then draw beneath those, and only its
/// writer can tell whether that changes the page. Null arguments are ignored.
class Page : public wox::Page {
public:
    Page(const char* name, const Descriptor::Measures& page, const Descriptor::Measures& text);
    /// The same measures for page and text, and the same units on both axes.
    Page(const char* name, uint8_t unitBase, uint16_t units, uint16_t width, uint16_t height);

    ActiveEnvironmentGroup* getActiveEnvironmentGroup() const { return environment_; }
    /// The open one, or null.
    PresentationText* getPresentationText() const { return text_; }
    /// The graphics object added last while no more than text and rules followed it; null otherwise.
    GOCA* getOpenGraphicObject() const { return graphics_; }

    // These take what they need from the item at once, so it may be changed and added again.
    void addText(wox::Text* text) override;
    /// Adds characters to the text added last, while the page's presentation text is still open and nothing else was
    /// added to it (`PresentationText::appendToLastText`).
    bool appendToLastText(woxByteSpan characters);
    void addLine(wox::Line* line) override;
    void addPTXNoOperation(NoOperation* comment);

    void addImage(Image* image) override;
    void addGraphicObject(GOCA* graphics);
    /// IS/2 takes only overlays.
    void includeObject(IncludeObject* include);
    void addNoOperation(NoOperation* comment);
    /// IS/2 takes none.
    void addTaglogicalElement(TagLogicalElement* element);
    void addStructuredField(StructuredField* field, Position position);
    void addSFIList(SFIList* fields) {
        graphics_.reset();
        addChild(fields);
    }

    int initialize() override;
    int finalize() override;
    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    PresentationText& openText();
    bool accepts(const Writable* child, const char* operation, const char* what) const;

    Ref<ActiveEnvironmentGroup> environment_;
    Ref<PresentationText> text_;
    Ref<GOCA> graphics_;
    bool hasText_ = false;
    bool written_ = false;
};

}  // namespace wox::afp
