#pragma once

#include <GfxState.h>

#include <array>
#include <memory>
#include <vector>

#include "core/DataStructures/Content/woxAreaObject.h"
#include "core/DataStructures/Content/woxControlObjects.h"
#include "core/Parser/PDFParser/woxIPSPathConverter.h"

class woxIni;
class woxIPSOutputDev;

/// The clip in force on a page that `woxIPSOutputDev` draws: a begin control object that carries the clip path as an
/// area, the objects drawn while it holds, and an end control object. At most one clip is open; a new one ends it
/// first, and so does the restore of the state that set it, which opens again the clip that held in the state
/// restored. A clip set while another holds narrows it, as the clips of a form's box and of a pattern's cell narrow
/// the clip of what they fill: its begin object carries the paths of the clips it narrows beside its own. The page
/// owns the control objects.
class woxIPSClip {
public:
    woxIPSClip(woxIPSOutputDev& device, const woxIni& settings);
    woxIPSClip(const woxIPSClip&) = delete;
    woxIPSClip& operator=(const woxIPSClip&) = delete;

    /// Nothing of a clip is carried over from the page before; the state's clip box is the one in force.
    void startPage(GfxState* state);
    /// Ends the open clip and begins one from the state's current path, whose subpaths `paths` converts.
    void begin(GfxState* state, woxAreaObject::eFillType fillType, woxIPSPathConverter& paths);
    /// Begins a clip from the state's current path: a begin control object that carries the path as an area.
    void renderClipPath(GfxState* state, woxAreaObject::eFillType fillType, woxIPSPathConverter& paths);
    /// Ends the open clip, if any, by an end control object.
    void chkAndEndClipping();
    /// Counts the state being saved; for developers, logs its clip box.
    void saveState(GfxState* state);
    /// The clip in force ends with the state that set it, which shows in a changed clip box, or, for a clip to
    /// text, in the restore of a state saved before it. The clip of a path that held when the state was saved then
    /// begins again, its subpaths converted by `paths`; none does without them.
    void restoreState(GfxState* state, woxIPSPathConverter* paths);

    /// The device box of a string shown in a render mode that clips: it joins the clip that the text object makes.
    void addTextToClip(const _BBox& box);
    /// The end of a text object: the text shown in it in a clipping mode, if any, narrows the clip in force. The
    /// library keeps no clip of text in the state, so the clip holds until a state saved before it is restored.
    void endTextObject(GfxState* state, woxIPSPathConverter& paths);
    /// A clip to the outline of the state's path stroked, as a pattern or a shading strokes: the rasteriser draws
    /// what it holds, within the stroke's box.
    void clipToStroke(GfxState* state, woxIPSPathConverter& paths);
    /// Tells the open clip that something of these kinds is drawn inside it.
    void drewInsideClip(ControlFlag flags);
    /// Whether a begin control object of a clip is on the page and not yet ended.
    bool hasBeginObject() const { return clipBeginObject_ != nullptr; }

private:
    /// Puts the begin object of a new clip on the page; its area is made by the caller.
    woxBeginControlObject& addBeginObject(uint16_t resolution);
    /// Bounds the clip's area by the state's clip box, which the library has intersected with the new path.
    void boundByClipBox(GfxState* state, woxBeginControlObject& begin, woxAreaObject& area);
    /// Bounds the clip's area by the box given, and the clip box of the state.
    void boundBy(const _BBox& box, woxBeginControlObject& begin, woxAreaObject& area);
    /// An area of the state's current path as a clip draws it, its subpaths converted by `paths`.
    std::unique_ptr<woxAreaObject> makeClipArea(GfxState* state, woxAreaObject::eFillType fillType,
                                                woxIPSPathConverter& paths, woxIPSPathConverter::PathShape* shape);

    /// A clip as it was set: a copy of the state, with the path and the clip box of that moment.
    struct PathClip {
        std::unique_ptr<GfxState> state;
        woxAreaObject::eFillType fillType;
        /// The device box of the path's points, and whether the path is one rectangle along the page's axes, which
        /// cuts nothing of a clip inside that box.
        _BBox box{};
        bool uprightRectangle = false;
        /// A clip to outlines, of the text shown in a clipping mode or of a stroke, whose path is the box of each
        /// string or of the stroke; it holds until the state saved before it, of this depth, is restored.
        bool outlines = false;
        int depth = 0;
        /// Its area, made the first time that a clip narrows it and shared by all that do.
        mutable std::shared_ptr<const woxAreaObject> area{};
    };
    /// The clips of paths in force, the one set last at the back: what shows lies inside all of them.
    using PathClips = std::vector<std::shared_ptr<const PathClip>>;

    static std::shared_ptr<const PathClip> pathClipOf(GfxState* state, woxAreaObject::eFillType fillType);
    std::shared_ptr<const PathClip> outlineClipOf(GfxState* state, const std::vector<_BBox>& boxes) const;
    /// Ends the open clip and makes a clip to outlines with these boxes the one in force.
    void beginOutlines(GfxState* state, const std::vector<_BBox>& boxes, woxIPSPathConverter& paths);
    /// Puts the begin object of a clip to outlines on the page, with their boxes as its area.
    void beginOutlineClip(const PathClip& clip, woxIPSPathConverter& paths);
    /// The clips that a new clip narrows, less those that cut nothing of it, and the new clip after them.
    static PathClips narrowed(PathClips enclosing, std::shared_ptr<const PathClip> clip);
    /// Gives the open clip the paths of the clips that it narrows: all in `clips` but the last, its own.
    void addEnclosingClips(const PathClips& clips, woxIPSPathConverter& paths);

    woxIPSOutputDev& device_;
    const woxIni& settings_;
    bool clipAreaOpen_ = false;
    /// The begin object of the clip in force, owned by the page; null while none is open.
    woxBeginControlObject* clipBeginObject_ = nullptr;
    std::array<double, 4> clipBox_{};
    /// The states saved and not yet restored on the page.
    int savedStates_ = 0;
    /// The clips of paths in force, and those in force when each state not yet restored was saved.
    PathClips pathClips_;
    std::vector<PathClips> savedPathClips_;
    /// The boxes of the strings of the text object being shown that clip.
    std::vector<_BBox> textToClip_;
};
