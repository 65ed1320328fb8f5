#pragma once

#include <ctime>
#include <string>
#include <unordered_map>

#include "core/Base/Config/woxRotation.h"
#include "deplibs/wox/common/woxNullableText.h"
#include "deplibs/wox/libafp/General/Object.h"

class woxAFPSpool;
class woxIncludedRes;
class woxIni;
class woxLogStream;
class woxRes;
class woxResOverlay;
struct woxAFPPageContext;

namespace wox::afp {
class ResFormMap;
class Resource;
class ResourceGroup;
}  // namespace wox::afp

/// The resource group of one AFP print file and what goes into it: the form definitions, overlays, page segments and
/// fonts that its pages invoke, each once by name and type, and the form map of the page rotations.
///
/// By the settings the group is none, a file ".rgp" of its own beside the print file or named after the document's
/// group, or one group that the output files of the run share, which the service pool keeps. It opens when a resource
/// first wants it.
class woxAFPResourceGroup {
public:
    woxAFPResourceGroup(woxAFPPageContext& context, woxAFPSpool& spool);

    /// The name that a document gives its resource group; none for one named after the output file.
    void setName(woxNullableText name) { resourceGroupName_ = std::move(name); }
    /// Opens the group unless it is open; null where the settings want none.
    wox::afp::ResourceGroup* open();
    /// The open group, if any.
    wox::afp::ResourceGroup* group() const { return resourceGroup_; }
    /// Closes a group of the output file's own ("n"), which nothing after it shares.
    void closeOwn();
    void close();
    /// Closes a group that the output files of the run share, which those already finished need.
    void closeShared();
    /// Forgets the group; a shared one stays with the service pool.
    void release() { resourceGroup_ = nullptr; }
    /// Removes the file that this output's own group wrote.
    void removeFile();

    bool hasResource(const char* name, int type) const;
    /// Copies a file into the resource group as a resource of that name and type, with Begin and End Resource.
    void addFileResource(const char* name, int type, const char* path, const char* fileFailure,
                         const char* resourceFailure, std::string beginTriplets = {});
    /// Adds a resource that was built here, with Begin and End Resource, unless one of its name and type is there.
    void addBuiltResource(wox::afp::Resource* resource, int type);
    /// Whether a resource's file is there to be copied. The library copies a missing file as an empty resource,
    /// which a printer would take in place of the one in its own library.
    static bool isCopyableFile(const char* path);
    /// Whether a resource came inline with the input or from a script, and so exists nowhere else.
    static bool isHeldByTheInputOnly(const woxRes* resource);

    int addFormdefToResourceGroup(const char* mediumMapName);
    int addOverlayToResourceGroup(woxIncludedRes* resource);
    int addPageSegmentToResourceGroup(woxIncludedRes* resource);
    /// Carries an object container that came inline with the input, as it came, under the name that the include
    /// gives it. 1 when it is in the group, negative when the group cannot hold it: no group, or no copy of it. A
    /// font's container keeps the triplets of its Begin Resource, which name it as the pages map it.
    int addInputContainerToResourceGroup(const woxRes* container, const char* name, bool isFont = false);
    /// Whether the output can carry the container as the input has it: one of object data that it read from the
    /// input's own resource group.
    static bool isCarriedContainer(const woxRes* container);
    /// Adds the medium map of the page rotation to the rotation form map, which is made where it is missing.
    void addRotationMediumMap(_eRotation rotation);
    static const char* getMediumMapName(_eRotation rotation);
    /// A page segment file of the output directory that is named by an image's digest, as an earlier run left it.
    const char* cachedSegmentFile(const char* id);

private:
    void chkAndCreateResourceGroup();
    wox::afp::ResFormMap* chkAndcreatePageRotationFormMap();
    void chkAndAddRotationMediumMap(wox::afp::ResFormMap* formMap, _eRotation rotation);
    int addFileOfIncludeToResourceGroup(woxIncludedRes* resource, int type, const char* fileFailure,
                                        const char* resourceFailure);
    void reportObjectsLeftOutOfOverlay(const woxResOverlay* overlay);
    const char* getResourceFilename(const char* id);

    woxAFPPageContext& context_;
    woxIni& ini_;
    woxLogStream& log_;
    woxAFPSpool& spool_;
    wox::afp::ResourceGroup* resourceGroup_ = nullptr;  ///< the spool's, or the shared one of the service pool
    woxNullableText resourceGroupName_;
    std::string resourceFile_;                         ///< written by this output's own group; empty for a shared one
    wox::afp::ResFormMap* rotationFormMap_ = nullptr;  ///< owned by the resource group

    /// The "S1*.*" files of the output path, by extension, listed again only when the directory changed.
    struct ResourceCache {
        std::unordered_map<std::string, std::string> byExtension;
        std::timespec modified{};
        bool listed = false;
    };
    ResourceCache resourceCache_;
};
