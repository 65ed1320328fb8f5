#pragma once

#include <cstdint>
#include <optional>

#include "core/Base/woxGeometry.h"
#include "core/Builder/AFP/woxAFPVisitor.h"
#include "core/DataStructures/Document/woxPage.h"

class woxCoordinateSystem;
class woxGraphicObject;
class woxIni;
class woxLogStream;

namespace wox {
class Image;
}

namespace wox::afp {
class Line;
}

/// What the writers of one AFP print file share: the visitor, whose log lines and position services they use, its
/// settings and log, the measures of the page in hand and the page being built.
///
/// The visitor owns the context and its writers. The measures and the page are the visitor's own, seen here by
/// reference; outside a page `afpPage` is null.
struct woxAFPPageContext {
    using ComplianceLevel = woxAFPVisitor::ComplianceLevel;

    /// In output units; `number` counts the pages of the output file.
    struct Measures {
        const int64_t& width;
        const int64_t& height;
        const int64_t& resolution;
        const int& number;
    };

    woxAFPVisitor& visitor;
    woxIni& ini;
    woxLogStream& log;
    /// The visitor's, which it takes anew for each input of a merged run.
    woxCoordinateSystem* const& coordinateSystem;
    const Measures page;
    wox::Ref<wox::afp::Page>& afpPage;
    /// Whether the objects that come are the shapes of an area.
    bool& inArea;
    const ComplianceLevel complianceLevel;
    const char* const resourceGroupMode;  ///< the configuration's own text
    woxPage::Type pageKind = woxPage::Type::None;
    /// What comes within a rasterised area or clip is drawn into an image by the input's rasteriser, not here.
    bool rasterArea = false;
    bool inRasterBlock = false;

    /// The text and rules that the page took after its last graphics object, in output units. An area that comes
    /// later joins that object, beneath them, only where it keeps clear of them.
    struct DrawnAfterGraphics {
        std::optional<_BBox> box;   ///< around all of them
        bool unbounded = false;     ///< one whose extent is not known
        bool areasBounded = false;  ///< the last area in the graphics object knew its box
    } drawnAfterGraphics{};

    woxCoordinateSystem& coordinates() const { return *coordinateSystem; }
    /// The text is drawn on the page: its box, widened for ink beyond its advances, joins what came after the open
    /// graphics object; a text without a box leaves that unbounded.
    void drawsText(woxGraphicObject& text);
    bool isRasterized() const { return rasterArea || inRasterBlock; }
    bool wantsGeneral() const;
    bool isLevelAll() const;
    /// From the object's units into those of the page.
    float scaleOf(const woxGraphicObject& object) const;
    /// A page that the library refused is dropped whole, and the failure raised.
    [[noreturn]] void dropPageAndThrow(const char* message);
    /// A rule is drawn after the graphics object, where nothing later may join it.
    void addLine(wox::afp::Line* rule);
    void addImage(wox::Image* image);

    /// The output lacks an object container that a page or an overlay includes: told, and counted for the run's status.
    static void reportUnwrittenContainer(const char* name, const char* reason);
    static constexpr const char* kNoContainersInInterchangeSets = "the interchange set has no object containers";
    static constexpr const char* kContainerDataNotWritable = "its data cannot be written into AFP";
    static constexpr const char* kOverlayCopiedWithout = "the overlay that includes it is copied without it";
    static constexpr const char* kUnclassifiedContainer =
        "its object type cannot be named in AFP output, and the object is not found";
};
