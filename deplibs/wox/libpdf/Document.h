#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deplibs/wox/common/woxBytes.h"
#include "deplibs/wox/libpdf/Content.h"
#include "deplibs/wox/libpdf/File.h"
#include "deplibs/wox/libpdf/Metadata.h"
#include "deplibs/wox/libpdf/Structure.h"

namespace zpdf {

enum class PageMode { UseNone, UseOutlines, UseThumbs, UseAttachments, FullScreen };

struct ViewerPreferences {
    bool hideToolbar = false;
    bool hideMenubar = false;
    bool hideWindowUI = false;
    bool fitWindow = false;
    bool centerWindow = false;
    bool displayDocTitle = false;
};

struct Options : FileOptions {
    /// The claims only. Keeping to a standard in fonts, colours and images is the caller's duty.
    std::optional<Conformance> pdfA, pdfUA;
    woxBytes sRGBProfile;  ///< The output intent; PDF/A needs one.
    std::string language;
    PageMode pageMode = PageMode::UseNone;
    ViewerPreferences viewer;
};

struct Link {
    Rect area;  ///< In the page's default coordinates.
    std::string url;
    bool inNewWindow = false;  ///< Through a script action.
    double borderWidth = 0;
    Color color = Color::rgb(0, 0, 0);
    uint32_t flags = 0;  ///< The annotation flags of PDF.
};

struct Page {
    double width = 0;
    double height = 0;
    int rotation = 0;  ///< Clockwise, a multiple of 90.
    Content content;
    std::vector<Link> links;
    std::vector<StructureElement> structure;  ///< Read only in a tagged document.
};

struct Bookmark {
    std::string title;
    size_t pageIndex = 0;  ///< From 0. One beyond the document stands for its last page.
    std::vector<Bookmark> children;
};

struct Attachment {
    enum class Relationship { Unspecified, Source, Data, Alternative, Supplement };

    std::string fileName;
    std::string description;
    std::string mimeType;
    Relationship relationship = Relationship::Unspecified;
    std::time_t modified = 0;
    woxByteSpan data;
};

/// Writes one PDF file as a stream of pages, in memory that hardly grows with their number.
///
/// Images (Images.h) and fonts (Fonts.h) go to `file()` at any time. The file is valid only after `finish`; a
/// document that is destroyed before that leaves no file behind.
class Document {
public:
    Document(std::unique_ptr<Output> output, Options options);

    File& file() { return file_; }
    /// Read by `finish`.
    Metadata& metadata() { return metadata_; }
    /// True for PDF/UA and for level A of PDF/A.
    bool isTagged() const { return structure_.has_value(); }
    size_t pageCount() const { return pages_.size(); }

    /// Writes the page and empties its content, links and structure for the next one.
    void addPage(Page& page);
    void addBookmark(Bookmark bookmark) { bookmarks_.push_back(std::move(bookmark)); }
    void addAttachment(const Attachment& attachment);

    /// Fails for a document without pages, which no reader would open.
    void finish();
    /// Whether the file claims PDF/A as asked: a page with a number beyond the limits of PDF/A-1 makes it a PDF that
    /// does not claim it.
    bool claimsPdfA() const { return options_.pdfA && !exceedsRealLimit_; }
    bool gaveUpPdfA() const { return options_.pdfA && exceedsRealLimit_; }

private:
    Ref addLink(Ref page, const Link& link);
    void writePageTree();
    /// Gives the first and the last item.
    std::pair<Ref, Ref> addOutlineItems(const std::vector<Bookmark>& bookmarks, Ref parent);
    void setOutline(Dict& catalog);
    void setAttachments(Dict& catalog) const;
    void setPresentation(Dict& catalog) const;
    void setConformance(Dict& catalog);
    void setSignature(Dict& catalog);

    Options options_;
    Version headerVersion_;
    File file_;
    Metadata metadata_;
    Ref pageTree_;
    std::vector<Ref> pages_, pageGroups_;
    std::optional<StructureTree> structure_;
    std::vector<Bookmark> bookmarks_;
    std::map<std::string, Ref> attachments_;  ///< In the order of the name tree.
    Ref signatureField_;
    bool exceedsRealLimit_ = false;
};

}  // namespace zpdf
