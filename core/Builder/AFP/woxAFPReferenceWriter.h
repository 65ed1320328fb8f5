#pragma once

#include <optional>

class woxAFPFontResources;
class woxAFPImageWriter;
class woxAFPResourceGroup;
class woxIncludedRes;
class woxIni;
class woxMappedRes;
struct woxAFPPageContext;

namespace wox::afp {
class IncludeObject;
}

/// Writes the references of the pages of one AFP print file to their resources: the includes of overlays, page
/// segments and object containers, and the resources that the pages and their medium maps name, which go into the
/// resource group.
///
/// The interchange sets have no page segments and no object containers: the images of a segment go onto the page,
/// and a container is told of as not written.
class woxAFPReferenceWriter {
public:
    woxAFPReferenceWriter(woxAFPPageContext& context, woxAFPResourceGroup& resources, woxAFPImageWriter& images,
                          woxAFPFontResources& fonts);

    int writeObjectReference(woxIncludedRes* resource, bool fromMediumMap);
    int writeIndirectObjectReference(woxIncludedRes* resource);
    int writeIndirectObjectReference(woxMappedRes* resource);

private:
    /// The answer of `writeObjectReference` for an object container that gets no Include Object, or none.
    std::optional<int> answerWithoutInclude(woxIncludedRes& resource);
    void completeInclude(wox::afp::IncludeObject& include, const woxIncludedRes& resource, float scale);

    woxAFPPageContext& context_;
    woxIni& ini_;
    woxAFPResourceGroup& resources_;
    woxAFPImageWriter& images_;
    woxAFPFontResources& fonts_;
};
