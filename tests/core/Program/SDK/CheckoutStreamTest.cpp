#include "core/Program/SDK/woxCheckoutStream.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "core/Base/woxUtils.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "tests/core/DataStructures/Streams/StreamTestSupport.h"

namespace {

template <typename T>
T* allocate(size_t count = 1) {
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

class CheckoutStream : public test::PoolTest {
protected:
    CheckoutStream() { zulDocumentReaderHandler = fetch; }
    ~CheckoutStream() override { zulDocumentReaderHandler = nullptr; }

    std::unique_ptr<woxCheckoutStream> streamOver(std::vector<std::string> names) {
        names_ = std::move(names);
        list_.resize(names_.size());
        for (size_t i = 0; i < list_.size(); ++i) {
            list_[i] = {names_[i].data(), i + 1 < list_.size() ? &list_[i + 1] : nullptr};
        }
        return std::make_unique<woxCheckoutStream>(list_.data());
    }

    static inline std::map<std::string, std::string> archive;

private:
    /// The document's one index attribute holds its name.
    static _zul_DocumentObject* fetch(char* name) {
        const auto found = archive.find(name);
        if (found == archive.end()) return nullptr;
        auto* document = allocate<_zul_DocumentObject>();
        document->length = found->second.size();
        document->data = allocate<unsigned char>(document->length + 1);
        std::memcpy(document->data, found->second.data(), document->length);
        document->indexList = allocate<_zul_AttributeKeyValue>();
        document->indexList->value = name;
        return document;
    }

    std::vector<std::string> names_;
    std::vector<_zul_NameElement> list_;
};

}  // namespace

TEST_F(CheckoutStream, JoinsTheDocumentsThatExistAndStaysAtItsEnd) {
    archive = {{"one", "AB"}, {"empty", ""}, {"two", "CDE"}};
    const auto stream = streamOver({"one", "missing", "empty", "two"});
    stream->setProperty(woxStream::PROP_CONSOLE_LOG, "ON");
    EXPECT_EQ(stream->getByte(), 'A');
    EXPECT_STREQ(stream->getState()->getIndexList().at(0).value, "one");
    EXPECT_EQ(asText(stream->getBytes(2)), "BC");
    EXPECT_STREQ(stream->getState()->getIndexList().at(0).value, "two");
    EXPECT_EQ(stream->getOffset(), 1);
    EXPECT_EQ(console.take(),
              "Warning! Unable to retrieve document data for ID: missing\n"
              "Warning! Unable to retrieve document data for ID: empty\n");

    EXPECT_EQ(restOf(*stream, "I199"), "DE");
    EXPECT_EQ(restOf(*stream, "I199"), "");
    EXPECT_TRUE(stream->getState()->getIndexList().empty());
}

TEST_F(CheckoutStream, LosesNoShortFirstDocumentToFormatDetection) {
    archive = {{"bare", test::field(FieldId::BeginPage).substr(1)},
               {"5A", test::field(FieldId::EndPage, patternOf(99))}};
    auto stream = streamOver({"bare", "5A"});
    EXPECT_EQ(woxUtils::getFileFormat(theIni(), stream.get()), _woxFileFormat::AFP);

    woxIOStream reader;
    reader.open(std::move(stream));
    EXPECT_EQ(reader.getSFIBlock()->id(), FieldId::BeginPage);
    EXPECT_EQ(reader.getSFIBlock()->id(), FieldId::EndPage);
}

TEST_F(CheckoutStream, ReadsFilesWhenNoReaderIsInstalled) {
    zulDocumentReaderHandler = nullptr;
    EXPECT_EQ(restOf(*streamOver({dir.write("a", "first "), dir / "gone", dir.write("b", "last")}), "I199"),
              "first last");
    EXPECT_THAT(console.take(), testing::HasSubstr("Error! The document " + dir / "gone" +
                                                   " cannot be read, and is left out: No such file or directory\n"));
}
