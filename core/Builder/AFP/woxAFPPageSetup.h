#pragma once

#include <cstdint>
#include <string>

class woxAFPResourceGroup;
class woxAFPSpool;
class woxIni;
class woxIPSPage;
class woxLogStream;
class woxPage;
struct woxAFPPageContext;

/// The start of each page of one AFP print file: its measures in output units, the page rotation that the settings or
/// a script ask for, the medium map that it invokes, and its tags and comments.
///
/// A page of AFP input keeps the extents it came with; any other page is measured anew at the output resolution. A
/// rotation is invoked by a medium map of the rotation form map of the resource group.
class woxAFPPageSetup {
public:
    /// `width`, `height` and `resolution` are the measures of the page in hand, which this sets.
    woxAFPPageSetup(woxAFPPageContext& context, woxAFPSpool& spool, woxAFPResourceGroup& resources, int64_t& width,
                    int64_t& height, int64_t& resolution);

    /// The medium map that a page invokes; `generated` for one of the rotation form map.
    struct MediumMapChoice {
        std::string name;
        bool generated = false;
    };
    /// Measures the page and chooses its medium map. Raises for a page that AFP cannot hold.
    MediumMapChoice measure(woxPage& page);
    void invokeMediumMap(const MediumMapChoice& choice);
    /// Onto the page being built, or its page group.
    void addPageTags(woxPage& page);
    void addPageComments(woxPage& page);

private:
    void takePageGeometry(woxPage& page, MediumMapChoice& choice);
    void takeIPSPageGeometry(woxIPSPage& page, MediumMapChoice& choice);
    void requireExpressibleExtents(const woxPage& page) const;
    void choosePageRotation(MediumMapChoice& choice, const woxPage& page);

    woxAFPPageContext& context_;
    woxIni& ini_;
    woxLogStream& log_;
    woxAFPSpool& spool_;
    woxAFPResourceGroup& resources_;
    int64_t& width_;
    int64_t& height_;
    int64_t& resolution_;
    uint32_t currentRotation_ = 0;
};
