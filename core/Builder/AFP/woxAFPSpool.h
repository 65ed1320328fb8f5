#pragma once

#include <string>

#include "deplibs/wox/libafp/General/Object.h"

class woxAttributeElement;
class woxBufferStream;
class woxDocument;
class woxIni;
class woxLogStream;
struct woxAFPPageContext;

namespace wox {
class DataStream;
}

namespace wox::afp {
class Document;
class NoOperation;
class Page;
class PageGroup;
class Spool;
class TagLogicalElement;
}  // namespace wox::afp

/// The print file of one AFP output: the library's spool bound to the output file, standard output or memory, one AFP
/// document for all the input documents of the file, and the named page group in hand.
///
/// A finished page is streamed out at once, or in the DOC_COLD mode parked in a temporary file, which the spool copies
/// in and removes when it is finished.
class woxAFPSpool {
public:
    explicit woxAFPSpool(woxAFPPageContext& context);
    ~woxAFPSpool();

    bool isOpen() const { return static_cast<bool>(spool_); }
    /// Opens the print file with the comments of the document, and a page group of the document where the file
    /// creation mode wants one.
    void open(woxDocument& document);
    wox::afp::Spool* spool() const { return spool_.get(); }
    wox::afp::Document* document() const { return afpDocument_; }

    /// Ends the page group in hand unless it is the wanted one, and begins that with the tags that the index gives it.
    void switchPageGroup(const char* wanted);
    /// Into the page group, else the document; false where there is neither.
    bool addInvokeMediumMap(const char* name);
    /// Into the page group, if there is one.
    void addPageGroupTag(wox::afp::TagLogicalElement* tag);
    /// Into the page group, the document or the spool, whichever is innermost.
    void addNoOperation(wox::afp::NoOperation* record);
    /// The tag of an attribute of the index, in EBCDIC.
    static wox::Ref<wox::afp::TagLogicalElement> tagOf(const woxAttributeElement& attribute);
    /// Writes the finished page out and lets it go.
    void streamPage(wox::Ref<wox::afp::Page>& page);
    /// Parks the finished page in the file of that name, for the spool to copy in, and lets it go.
    void parkPage(wox::Ref<wox::afp::Page>& page, const std::string& name);

    /// Writes what is left, if the print file is open.
    void finalize();
    /// Whether a write failed, which leaves the file cut.
    bool hasFailed() const;
    /// With memory output, gives the visitor the bytes written as its output buffer.
    void handOverMemoryOutput();
    /// Lets the library's objects go.
    void release();
    /// Removes the print file that this output wrote.
    void removeFile();
    /// The print file's name; empty for standard output and memory.
    const std::string& printFile() const { return printFile_; }

private:
    uint16_t documentCodePageId() const;
    void addInfoComments(wox::afp::Document* afp, woxDocument* document);
    void addDocumentComments(wox::afp::Document* afp, woxDocument* document);
    void addDocIndexToPageGroup(woxDocument* document);
    void addToOpenContainer(wox::afp::Page* page);

    woxAFPPageContext& context_;
    woxIni& ini_;
    const bool memoryOutput_;
    wox::Ref<wox::afp::Spool> spool_;
    woxBufferStream* memoryStream_ = nullptr;  ///< under the spool's data stream, in memory mode
    wox::DataStream* dataStream_ = nullptr;    ///< the spool's
    wox::afp::Document* afpDocument_ = nullptr;
    wox::Ref<wox::afp::PageGroup> pageGroup_;
    std::string printFile_;  ///< empty for standard output and memory
};
