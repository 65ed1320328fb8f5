#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class woxAFPFontResources;
class woxAFPImageWriter;
class woxAFPResourceGroup;
class woxIncludedRes;
class woxIni;
class woxMappedRes;
class woxReferenceObjectList;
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
///
/// A page paints in the order of its objects, and an include paints over what came before it. The page offers its
/// references before its objects, so what an include puts on the page waits for the place that the page holds for it
/// among them (`placeObjectReference`); one whose place never comes is put on the page when it ends
/// (`placeTheRest`).
class woxAFPReferenceWriter {
public:
    woxAFPReferenceWriter(woxAFPPageContext& context, woxAFPResourceGroup& resources, woxAFPImageWriter& images,
                          woxAFPFontResources& fonts);

    int writeObjectReference(woxIncludedRes* resource, bool fromMediumMap);
    int writeIndirectObjectReference(woxIncludedRes* resource);
    int writeIndirectObjectReference(woxMappedRes* resource);
    /// Forgets what a page that failed left waiting.
    void beginPage();
    void placeObjectReference(const woxReferenceObjectList* place);
    void placeTheRest();

private:
    /// Puts it on the page at the inclusion's place among the page's objects, or now when it has none.
    void placeAtInclusion(const woxIncludedRes& resource, std::function<void()> placing);

    /// The answer of `writeObjectReference` for an object container that gets no Include Object, or none.
    std::optional<int> answerWithoutInclude(woxIncludedRes& resource);
    void completeInclude(wox::afp::IncludeObject& include, const woxIncludedRes& resource, float scale);

    /// What waits for its place, in the order offered; a placed one is emptied.
    std::vector<std::function<void()>> waiting_;
    std::unordered_map<const woxReferenceObjectList*, size_t> waitingAt_;

    woxAFPPageContext& context_;
    woxIni& ini_;
    woxAFPResourceGroup& resources_;
    woxAFPImageWriter& images_;
    woxAFPFontResources& fonts_;
};
