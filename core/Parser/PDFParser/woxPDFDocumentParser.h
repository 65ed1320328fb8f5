#pragma once

// The document parser of PDF input. It opens the PDF through the PDF library on the first request, turns its
// outline into bookmark tags and its information into document properties, and cuts its pages into documents by the
// file-creation mode. The library reports failures only through its message callback, which is process-wide, so
// the parser's error state is too. The parser's callback is installed from the first request until `finalize`, which
// puts back the one it found; whoever uses the library in between, to render a PDF container of a page for example,
// installs its own and gives the parser's back.

#include <Object.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Parser/PDFParser/woxPDFParser.h"
#include "core/Parser/woxDocumentParser.h"
#include "pdfext/woxPDFDocInfo.h"

class GooString;
class LinkDest;
class NameTree;
class OutlineItem;
class PDFDoc;
class Page;
class UnicodeMap;
class XRef;
class XPDFErrorHandlerScope;
class woxDocument;
class woxPage;
class woxIPSOutputDev;
class woxPDFFormFields;
class woxPDFLibraryPages;
class woxPDFPage;
class woxPDFPageParser;
class woxString;
class woxPDFAction;
struct woxPDFDestination;
namespace de::tarn::utils {
template <typename T>
class DLinkedList;
}
namespace de::tarn::ips::metainfo {
class Tag;
}

/// One item of a PDF outline, as its dictionary gives it.
struct woxPDFOutlineItem {
    static woxPDFOutlineItem of(const Object& dict, XRef& xref);

    std::vector<unsigned int> title;  ///< Unicode values.
    std::unique_ptr<woxPDFAction> action;
};
namespace de::tarn::ips::metainfo {
class ContentTag;
}

class woxPDFDocumentParser : public woxPDFParser, public woxDocumentParser {
public:
    woxPDFDocumentParser();
    ~woxPDFDocumentParser() override;

    Type getType() const override { return Type::PDFDocument; }
    int open() override { return 0; }

    std::unique_ptr<woxDocument> parseFirst(woxPageSink* driver) override;
    std::unique_ptr<woxDocument> parseNext(woxPageSink* driver) override;

    /// Opens the document once; later calls do nothing.
    void initialize();
    void finalize();
    bool isInitialized() const { return initialized_; }

    /// Null before `initialize`.
    PDFDoc* getPDFDocument() const { return pdfDoc_.get(); }
    /// Counts the documents opened in the process, so that a later one is not taken for an earlier one at the same
    /// address.
    static uint64_t getDocumentSerial() { return documentSerial; }

    // ---- The library's messages

    /// What the library's message callback does with a message of `category` (the library's numbers). The first
    /// I/O, permission or internal error since the last reset wins; the other categories are warnings.
    static void recordLibraryMessage(int category, int code, const char* message);
    /// Logs and prints a warning of the library. Warnings never stop the conversion.
    static void reportLibraryWarning(int code, const char* message);
    /// 1 once an error has been reported, which stops the drawing of a page.
    static int checkAndAbortProcessingPage(void* data);
    static bool isErrorTriggered() { return errorState.triggered; }
    /// How many warnings the library has reported in the process.
    static unsigned getWarningCount() { return warningCount; }
    static int getErrorCode() { return errorState.code; }
    /// At most 1023 characters.
    static const char* getErrorMessage() { return errorState.message.c_str(); }
    static void resetErrorState();

    /// While one lives, the library's messages are only counted: what a look ahead at a page hears is not the
    /// page's to tell. Not nested.
    class HeldMessages {
    public:
        HeldMessages() : before_(heldMessageCount) { messagesHeld = true; }
        ~HeldMessages() { messagesHeld = false; }
        HeldMessages(const HeldMessages&) = delete;
        HeldMessages& operator=(const HeldMessages&) = delete;
        bool heard() const { return heldMessageCount != before_; }

    private:
        unsigned before_;
    };

    // ---- Document properties, outlines and the open action

    /// Nothing without a document, or for a PDF without information.
    void processDocumentProperties(PDFDoc* pdf, woxDocument* document) const;
    void logDocumentProperties(PDFDoc* pdf) const;
    void processOutlines();
    /// 1 and the page number in `destination`, or -1 and `destination` empty.
    int getOutlineItemDestination(const OutlineItem* item, std::string& destination);
    /// The description of an action for the log; empty for an action that has none.
    std::string buildActionLogInfo(const woxPDFAction* action);
    void processDocOpenAction();
    static bool hasDynamicXFAForm(PDFDoc* pdf);

private:
    struct ErrorState {
        bool triggered = false;
        int code = 0;
        std::string message;
    };
    static ErrorState errorState;
    static inline uint64_t documentSerial = 0;
    static inline unsigned warningCount = 0;
    static inline bool messagesHeld = false;
    static inline unsigned heldMessageCount = 0;
    /// The last message of any category: a damaged file or a wrong password are only warnings to the library.
    static std::string lastMessage;

    /// Raises E231 with the recorded error when there is one.
    static void checkLibraryError(const char* location);
    [[noreturn]] static void throwLibraryError(int code, const char* message, const char* location);

    /// Sets the library up as the settings say.
    void startLibrary();
    /// Raises E231 for a document that the library cannot open.
    void loadDocument();
    /// Reads every page that the page tree holds where its /Count says fewer, and says so. Answers whether there are
    /// more pages to read. A damaged file may have its table rebuilt by the walk, so it comes where the pages counted
    /// run out: at the start where there are none, after the last one otherwise.
    bool checkPageCount();
    /// Warns of and counts a file whose end is lost, which the library opens without a word.
    void checkFileEnd();
    /// Turns the outline into tags and the information into properties. Raises E231 for a dynamic XFA form.
    void readOutlinesAndInformation();
    /// Warns of and counts the files embedded in the document, which no output carries.
    void checkEmbeddedFiles();
    /// Warns of and counts an interactive form, which the outputs do not keep.
    void checkForm();
    void createPageParser();
    /// Null for an input of a kind that holds no PDF.
    std::unique_ptr<PDFDoc> openDocument();

    std::unique_ptr<woxDocument> parse();
    std::unique_ptr<woxDocument> parseAsOneDocument();
    std::unique_ptr<woxDocument> parseSinglePageDocument();
    std::unique_ptr<woxDocument> parseSFDocument();
    std::unique_ptr<woxDocument> beginDocument(bool scriptControlled, uint32_t id) const;
    /// Null for a page before "StartingPage".
    std::unique_ptr<woxPDFPage> parsePage(long pageNumber);
    /// A `woxPageDisposition::Result`, or -1 for a null page.
    int addSFPage(woxDocument& document, std::unique_ptr<woxPDFPage> page);
    void releaseRasterData(woxPDFPage& page) const;
    /// Whether the page is made without its objects, since nothing in the run would use them.
    bool drawsWithoutObjects(Page& page) const;
    /// Mends, warns of and counts a page whose crop box has no area; false for a page that has no box to draw in.
    bool checkPageBox(long pageNumber, Page* page);
    /// Readies the library to set up the page's annotations; warns of and counts a page that is drawn without them,
    /// since the library would take too long.
    void checkFormSetUp(long pageNumber, Page& page);
    /// Warns of and counts a page that the library could not draw, so that the run does not report success.
    void checkPageDrawn(long pageNumber, const woxPDFPage* page, unsigned warningsBefore);
    /// Warns once in the input, and counts each page, where coded output draws text of the page in an image of the
    /// part it lies on: its words are then no text of the output.
    void checkTextKept(long pageNumber, const woxPDFPage& page);
    void writeAtOnce(woxDocument& document, woxPage* page);

    using TagList = de::tarn::utils::DLinkedList<de::tarn::ips::metainfo::Tag>;
    /// Outlines deeper than this are cut with a warning; the outputs write them level by level.
    static constexpr int kMaxOutlineDepth = 256;

    std::unique_ptr<de::tarn::ips::metainfo::ContentTag> createAndFillTag(const woxPDFOutlineItem& item,
                                                                          const UnicodeMap* map);
    /// Reads the items from `first` on, each followed by those below it, into tags.
    void processOutlineChildren(const Object& first, const UnicodeMap* map, TagList& tags);
    static std::string getOutlineTitle(const woxPDFOutlineItem& item, const UnicodeMap* map);
    void logOutlineItem(const woxPDFOutlineItem& item, const UnicodeMap* map);
    std::unique_ptr<woxPDFAction> actionOf(const OutlineItem& item) const;
    /// `target` is the action's, as `targetOf` found it.
    void checkActionSupported(const woxPDFAction* action, const std::optional<woxPDFDestination>& target);
    /// 0 when the destination names no page of this document.
    int pageOf(const woxPDFDestination& destination);
    /// Fills `pageNumbers_` from the page tree.
    void numberPages();
    /// Lets go of the page dictionaries that `numberPages` kept for the library, of the pages up to `pageNumber`,
    /// which the library has made.
    void letGoOfPagesMadeUpTo(long pageNumber);
    /// The destination of a GoTo action, explicit or named; none for other actions and unknown names.
    std::optional<woxPDFDestination> targetOf(const woxPDFAction* action) const;
    /// The destination that the document names so, in its /Dests or its name tree; null for a name it lacks.
    std::unique_ptr<LinkDest> findDestination(const GooString& name) const;
    /// The value of the name in the catalog's name tree of destinations, found by the /Limits of its nodes: only
    /// the nodes on the way to it are read. Null where they lead to none.
    Object lookUpDestinationName(const GooString& name) const;
    Object lookUpName(const Object& node, const std::string& name, std::unordered_set<long long>& seen) const;
    /// The kid of a node of the name tree, read once while the nodes read fit their budget.
    Object nameTreeKid(const Array& kids, int index) const;
    /// Lets go of the nodes and names of the catalog's name tree of destinations that look-ups have read: the outline
    /// and the open action are read, and a long document's tree is not held for its pages.
    void letGoOfDestinationNames();

    long pageNumber_ = 0;
    long documentCount_ = 0;
    std::unique_ptr<XPDFErrorHandlerScope> errorHandler_;
    std::unique_ptr<PDFDoc> pdfDoc_;
    /// Lets go of the library's pages that the model no longer holds.
    std::unique_ptr<woxPDFLibraryPages> libraryPages_;
    /// What the library would take to set up the form of `pdfDoc_`; made before the library builds it.
    std::unique_ptr<woxPDFFormFields> formFields_;
    std::unique_ptr<woxIPSOutputDev> device_;
    /// The information entries and the metadata of `pdfDoc_`.
    woxPDFDocInfo docInfo_;
    std::unique_ptr<woxPDFPageParser> pageParser_;
    std::unique_ptr<woxDocument> document_;
    std::unique_ptr<woxPDFPage> pendingPage_;
    bool hasMore_ = false;
    bool initialized_ = false;
    bool outlineLogging_ = false;
    bool textInImagesSaid_ = false;
    /// A page's reference, as `refKey` makes it, with its number.
    struct PageNumber {
        long long ref;
        int number;
    };
    /// Sorted by reference, the first page of each; made on first need. A long document holds one for each of its
    /// pages to the end: they are kept in a flat array.
    std::vector<PageNumber> pageNumbers_;
    /// A page dictionary held as read in the library's table, until the library makes the page, and its resources
    /// where they are held with it.
    struct HeldPage {
        long number;
        Ref ref;
        Object dictionary;
        Ref resourcesRef = Ref::INVALID();
        Object resources;
    };
    /// Holds the resources that the page names by reference, as read, counting what they take in `bytesHeld`.
    void holdResources(XRef& xref, HeldPage& page, size_t& bytesHeld) const;
    /// In the order of the pages.
    std::deque<HeldPage> pagesHeldForTheLibrary_;
    /// The nodes of the catalog's name tree of destinations that look-ups have read, by reference, and about what
    /// they take; the root as the catalog gives it.
    mutable std::unordered_map<long long, Object> destNameNodes_;
    mutable size_t destNameBytes_ = 0;
    mutable std::optional<Object> destNameRoot_;
    /// The names of the catalog's name tree of destinations, read whole where their /Limits lead to no name.
    mutable std::unique_ptr<NameTree> destNameTree_;
};
