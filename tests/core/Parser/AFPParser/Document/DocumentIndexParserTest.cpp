#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "core/DataStructures/Streams/woxIOStream.h"
#include "core/Parser/AFPParser/Document/woxAFPDocumentIndexParser.h"
#include "core/Parser/AFPParser/Document/woxModcaParser.h"
#include "tests/support/AfpBuilder.h"
#include "tests/support/PoolTest.h"

namespace {

using namespace test;

constexpr int kPageName = 0x87;
constexpr int kPageGroupName = 0x0D;

std::string indexElement(int objectType, std::string_view objectName, uint32_t offset) {
    return field(FieldId::IndexElement,
                 afp::qualifiedName(objectType, objectName) + triplet(TripletId::DirectByteOffset, u32(offset)));
}

std::string indexOf(std::string_view fields) {
    return field(FieldId::BeginDocumentIndex, name("IDX1")) + std::string(fields) +
           field(FieldId::EndDocumentIndex, name("IDX1"));
}

struct Entry {
    std::string name;
    ObjectType type;
    std::vector<std::string> attributes;

    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.name << " (" << static_cast<int>(entry.type) << "):";
    for (const std::string& attribute : entry.attributes) *out << ' ' << attribute;
}

class DocumentIndexParserTest : public PoolTest {
protected:
    DocumentIndexParserTest() { theModcaParser(); }  // the shared reader

    int parse(const std::string& afp) {
        input_ = afp;
        return woxGlobalDSPool::getSingleton()->getDocumentIndexParser()->parse(
            woxByteSpan(reinterpret_cast<const uint8_t*>(input_.data()), input_.size()));
    }

    static std::vector<Entry> entries() {
        std::vector<Entry> found;
        for (woxPagePageGroupIndex* index : woxGlobalDSPool::getSingleton()->getGlobalAFPIndex()->getIndexList()) {
            Entry& entry =
                found.emplace_back(Entry{orEmpty(index->getIndexedObjectName()), index->getObjectType(), {}});
            for (woxAttributeElement* attribute = index->getFirstAttributeElement(); attribute;
                 attribute = index->getNextAttributeElement()) {
                entry.attributes.push_back(std::string(attribute->getAttributeName()) + "=" +
                                           attribute->getAttributeValue());
            }
        }
        return found;
    }

private:
    std::string input_;
};

TEST_F(DocumentIndexParserTest, GivesEachTagToTheElementItNamesOrElseToTheLastOne) {
    const std::string tagOfGroup2 = afp::tag("Branch", "North", afp::qualifiedName(kPageGroupName, "GROUP2"));
    const std::string tagOfNewPage = afp::tag("Note", "Late", afp::qualifiedName(kPageName, "P9"));
    const int result =
        parse(indexOf(indexElement(kPageGroupName, "GROUP1", 0x100) + indexElement(kPageGroupName, "GROUP2", 0x200) +
                      indexElement(kPageName, "P1", 0x300) + afp::tag("Account", "17") + tagOfGroup2 + tagOfNewPage));

    EXPECT_EQ(result, 0);
    EXPECT_EQ(entries(), (std::vector<Entry>{{"GROUP1", ObjectType::PageGroup, {}},
                                             {"GROUP2", ObjectType::PageGroup, {"Branch=North"}},
                                             {"P1", ObjectType::Page, {"Account=17"}},
                                             {"P9", ObjectType::Page, {"Note=Late"}}}));
}

TEST_F(DocumentIndexParserTest, ElementsWithoutBeginDocumentIndexAreKeptButMakeNoIndexedInput) {
    // A file ends quietly without its End Document Index.
    const std::string path = dir / "index.afp";
    writeFile(path, indexElement(kPageName, "P1", 0x100) + indexElement(kPageName, "P2", 0x200));
    EXPECT_EQ(woxGlobalDSPool::getSingleton()->getDocumentIndexParser()->parse(path.c_str()),
              woxAFPDocumentIndexParser::kNoIndex);
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(DocumentIndexParserTest, ClosesTheSharedStreamWhenAnElementLacksAMandatoryTriplet) {
    const std::string withoutOffset = field(FieldId::IndexElement, afp::qualifiedName(kPageName, "P1"));
    EXPECT_EQ(messageThrownBy([&] { parse(indexOf(withoutOffset)); }).substr(0, 4), "E009");
    EXPECT_FALSE(woxParser::pmIOStream->isOpen()) << "the print data is read on this stream next";
}

}  // namespace
