#pragma once

#include "deplibs/wox/libafp/Neutral/Container.h"

namespace wox {

class Image;
class Line;
class Text;

/// Written once, as a whole. Its extents are in its own units.
class Page : public Container {
public:
    Page(long width, long height) : width_(width), height_(height) {}

    void setName(const char* name);
    const char* getName() const { return name_.get(); }
    void setPageWidth(long value) { width_ = value; }
    long getPageWidth() const { return width_; }
    void setPageHeight(long value) { height_ = value; }
    long getPageHeight() const { return height_; }

    virtual void addLine(Line* line);
    virtual void addText(Text* text);
    virtual void addImage(Image* image) { addImage2(image); }
    virtual void addImage2(Image* image);

    int write(DataStream* stream, WriteMode mode, ResumePoint resumeAt) override;

private:
    woxNullableText name_;
    long width_, height_;
};

}  // namespace wox
