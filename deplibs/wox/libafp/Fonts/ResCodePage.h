#pragma once

#include <cstdint>

#include "deplibs/wox/libafp/Fonts/CodePageFields.h"
#include "deplibs/wox/libafp/Fonts/FontResource.h"

namespace wox::afp {

/// A single-byte code page. Its code points are indexed in the order added.
class ResCodePage : public FontResource {
public:
    explicit ResCodePage(const char* name = nullptr) { setName(name); }
    /// Forgets the details and the code points.
    void init();

    void addBeginCodePage() { begin(make<BeginCodePage>(getName())); }
    void addCodePoint(const char* glyphName, uint8_t useFlags, uint8_t codePoint);
    // A second call replaces the first. The resource keeps the field.
    CodePageControl* addControlDetails(const char* defaultGlyphName, const CodePageControl::Details& details);
    CodePageDescriptor* addDescriptorDetails(const char* description, uint16_t gcsgid, uint16_t cpgid,
                                             CodePageDescriptor::EncodingScheme scheme);

    int initialize() override;
    int finalize() override;

private:
    Ref<CodePageDescriptor> descriptor_;
    Ref<CodePageControl> control_;
    Ref<CodePageIndex> index_;
};

}  // namespace wox::afp
