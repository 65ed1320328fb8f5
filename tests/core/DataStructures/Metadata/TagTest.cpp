#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataStructures/Metadata/Comment.h"
#include "core/DataStructures/Metadata/ContentTag.h"
#include "tests/support/LiveHeap.h"

namespace {

using namespace de::tarn::ips::metainfo;
using de::tarn::utils::DLinkedList;

std::unique_ptr<ContentTag> bookmark(const char* title, const char* target, int level = 1) {
    auto tag = std::make_unique<ContentTag>();
    tag->setName(title);
    tag->setTargetName(target);
    tag->setLevelNr(level);
    return tag;
}

TEST(MetadataList, DeletesElementsOnlyWhenItOwnsThem) {
    const auto witness = std::make_shared<int>();
    using Element = std::shared_ptr<int>;
    DLinkedList<Element> owning(true);
    for (int i = 0; i < 3; ++i) owning.add(std::make_unique<Element>(witness));
    {
        DLinkedList<Element> linking(false);
        for (Element* element : owning) linking.add(std::make_unique<DLinkedList<Element>::Node>(element));
        linking.remove(linking.getCount());
        EXPECT_EQ(linking.getLast()->getInfo(), owning.getElementAt(1));
    }
    EXPECT_EQ(witness.use_count(), 4);
    owning.removeAllAfter(owning.getFirst());
    EXPECT_EQ(witness.use_count(), 2);
    EXPECT_EQ(owning.getLast(), owning.getFirst());

    try {
        owning.insert(nullptr, -1);
        ADD_FAILURE();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Warning! Invalid element position (-1) to delete");
    }
}

TEST(MetadataList, PlacesByPositionAndRefusesOneOutsideTheList) {
    int values[] = {0, 1, 2, 3, 4, 5};
    DLinkedList<int> list(false);
    const auto contents = [&] {
        std::string text;
        for (const int* value : list) text += std::to_string(*value);
        return text;
    };
    list.remove(0);
    EXPECT_EQ(list.getElementAt(0), nullptr);

    for (int* value : {&values[1], &values[2], &values[3]}) list.add(value);
    list.insert(&values[0], 0);
    list.insert(&values[5], 7);
    list.insert(&values[4], 2);
    EXPECT_EQ(contents(), "014235");
    EXPECT_EQ(list.getElementAt(list.getCount()), nullptr);
    EXPECT_EQ(list.getElementAt(-1), nullptr);

    for (const int position : {-1, 7}) {
        try {
            list.remove(position);
            ADD_FAILURE() << position;
        } catch (const char* text) {
            EXPECT_EQ(text, "Warning! Invalid element position (" + std::to_string(position) + ") to delete");
        }
    }
    list.remove(list.getCount());
    list.remove(1);
    EXPECT_EQ(contents(), "0423");
    list.add(&values[5]);
    EXPECT_EQ(*list.getLast()->getInfo(), 5);
    EXPECT_EQ(list.getPrevious(list.getLast())->getInfo(), &values[3]);
}

TEST(Bookmark, RootGathersEachTargetOfItsTreeOnce) {
    const auto root = bookmark("Root", "3", 0);
    root->addChildInfo(root.get());
    Tag* child = root->addChild(bookmark("Child", "3"));
    child->addChild(bookmark("Grandchild", "12"));
    child->addChild(bookmark("Aimless", nullptr));

    EXPECT_STREQ(root->getAllTargets(), ",3,12,");
    for (const char* name : {"3", "12", "3,12"}) EXPECT_TRUE(root->isTargetExist(name)) << name;
    for (const char* name : {"1", "13", ""}) EXPECT_FALSE(root->isTargetExist(name)) << name;
    EXPECT_FALSE(child->isTargetExist("12"));

    root->setAllTargets("5,6,7");
    EXPECT_TRUE(root->isTargetExist("6"));
    for (const char* name : {"3", "5", "7"}) EXPECT_FALSE(root->isTargetExist(name)) << name;
}

// A tree large enough that its targets are found through an index, as in the outline of a manual.
TEST(Bookmark, RootFindsEachOfManyTargetsAndNoOther) {
    const auto root = bookmark("Root", "1", 0);
    root->addChildInfo(root.get());
    std::string expected = ",1,";
    for (int page = 2; page <= 500; ++page) {
        Tag* child = root->addChild(bookmark("Child", std::to_string(page).c_str()));
        child->addChild(bookmark("Again", std::to_string(page).c_str()));
        expected += std::to_string(page) + ",";
    }
    EXPECT_EQ(root->getAllTargets(), expected);
    for (int page = 1; page <= 500; ++page) EXPECT_TRUE(root->isTargetExist(std::to_string(page).c_str())) << page;
    for (const char* name : {"0", "501", "5000", "", "49,50", "1,2"}) {
        EXPECT_EQ(root->isTargetExist(name), std::string_view(name) == "49,50" || std::string_view(name) == "1,2")
            << name;
    }

    std::string many;
    for (int page = 0; page < 100; ++page) many += std::to_string(page % 40) + ",";
    root->setAllTargets(many.c_str());  // no comma opens the first name
    for (int page = 1; page < 40; ++page) EXPECT_TRUE(root->isTargetExist(std::to_string(page).c_str())) << page;
    for (const char* name : {"40", "00"}) EXPECT_FALSE(root->isTargetExist(name)) << name;
    root->addChild(bookmark("Late", "77"));
    for (const char* name : {"77", "0", "19"}) EXPECT_TRUE(root->isTargetExist(name)) << name;
}

TEST(Bookmark, KeepsAUnicodeNameThatReadsAsTheNameUntilTheNameChanges) {
    ContentTag tag;
    tag.setName("Caf?");
    tag.setUnicodeName("Caf\xC3\xA9");
    EXPECT_STREQ(tag.getUnicodeName(), "Caf\xC3\xA9");
    tag.setName("Tea");
    tag.setUnicodeName("Tea");
    tag.setName(tag.getUnicodeName());
    EXPECT_STREQ(tag.getUnicodeName(), "Tea");
    tag.setName("Coffee");
    EXPECT_STREQ(tag.getName(), "Coffee");
    EXPECT_STREQ(tag.getUnicodeName(), "Tea");
    tag.setUnicodeName(nullptr);
    EXPECT_STREQ(tag.getUnicodeName(), "Coffee");
    tag.setUnicodeName("Coffee");
    tag.setName(nullptr);
    EXPECT_EQ(tag.getName(), nullptr);
    EXPECT_STREQ(tag.getUnicodeName(), "Coffee");
}

// An outline of thousands of items is held for the whole run. Each of its tags holds its texts and its links; what
// only a script or an index sets is not paid for by every one.
TEST(Bookmark, AnItemOfALargeOutlineHoldsLittleBeyondItsTexts) {
    static constexpr int kItems = 4000;
    const auto fill = [](ContentTag& tag, int page) {
        const std::string title = "Section " + std::to_string(page) + " of the manual";
        tag.setName(title.c_str());
        tag.setUnicodeName(title.c_str());
        tag.setType(Tag::TagType::Content);
        tag.setTargetName(std::to_string(page).c_str());
        tag.setTargetType(ContentTag::TargetType::Page);
    };
    const size_t before = test::liveHeapBytes();
    DLinkedList<Tag> outline(true);
    for (int root = 0; root < kItems / 100; ++root) {
        auto top = std::make_unique<ContentTag>();
        fill(*top, root * 100 + 1);
        top->addChildInfo(top.get());
        ContentTag* parent = top.get();
        outline.add(std::unique_ptr<Tag>(std::move(top)));
        for (int item = 2; item <= 100; ++item) {
            auto tag = std::make_unique<ContentTag>();
            fill(*tag, root * 100 + item);
            tag->setLevelNr(1);
            tag->setTagParent(parent);
            parent->addChild(std::move(tag));
        }
    }
    const size_t perItem = (test::liveHeapBytes() - before) / kItems;
    // The title alone takes some 48 bytes of the heap, the tag's record 128.
    EXPECT_LT(perItem, 300U);
    EXPECT_STREQ(outline.getLast()->getInfo()->getUnicodeName(), "Section 3901 of the manual");
}

TEST(Bookmark, WalkGoesOnAfterARemovalAndRestartsAfterItsEnd) {
    ContentTag parent;
    for (const char* title : {"A", "B", "C"}) parent.addChild(bookmark(title, nullptr));

    parent.getFirstChild();
    parent.remove();
    EXPECT_STREQ(parent.getNextChild()->getName(), "B");
    EXPECT_STREQ(parent.getNextChild()->getName(), "C");
    parent.remove();
    EXPECT_EQ(parent.getNextChild(), nullptr);
    EXPECT_STREQ(parent.getNextChild()->getName(), "B");
    parent.remove();
    EXPECT_EQ(parent.getFirstChild(), nullptr);
    EXPECT_TRUE(parent.hasChildren());
}

TEST(Bookmark, RemovesTheChildItIsGivenAndMovesTheWalkOnlyWhenItStoodThere) {
    ContentTag parent;
    Tag* children[3];
    for (int i = 0; const char* title : {"A", "B", "C"}) children[i++] = parent.addChild(bookmark(title, nullptr));

    parent.getFirstChild();
    parent.removeChild(children[1]);  // the walk stands on A
    EXPECT_STREQ(parent.getNextChild()->getName(), "C");
    parent.removeChild(children[2]);  // the walk stands on C
    EXPECT_EQ(parent.getNextChild(), nullptr);
    ContentTag stranger;
    parent.removeChild(&stranger);
    EXPECT_STREQ(parent.getFirstChild()->getName(), "A");
    EXPECT_EQ(parent.getChildrenList()->getCount(), 1);
}

TEST(Bookmark, DescribesItself) {
    EXPECT_STREQ(ContentTag().toString().get(),
                 "Name=(null), Type=None, Parent=None, Level=0, Children=0, Root=(null), AllTargets=None, "
                 "Target=(null), TargetType=None");

    const auto root = bookmark("Top", "1", 0);
    root->setType(Tag::TagType::Content);
    root->setTargetType(ContentTag::TargetType::Page);
    Tag* child = root->addChild(bookmark("Sub", "2"));
    child->setTagParent(root.get());
    EXPECT_STREQ(root->toString().get(),
                 "Name=Top, Type=Content, Parent=None, Level=0, Children=1, Root=(null), AllTargets==,2,, "
                 "Target=1, TargetType=Page");
    EXPECT_STREQ(child->toString().get(),
                 "Name=Sub, Type=None,Parent=Tag, Level=1, Children=0, Root=Top, AllTargets=None, "
                 "Target=2, TargetType=None");
}

TEST(Comment, TranslatesBetweenItsFormsAndIsNeverReadPastEither) {
    const unsigned char abc[] = {0xC1, 0xC2, 0xC3};
    Comment comment;
    comment.setEBCDICValueAll(abc, 3);
    EXPECT_STREQ(comment.getValue(), "ABC");
    comment.setValueAll("01");
    EXPECT_EQ(asText(comment.ebcdicBytes()), "\xF0\xF1");

    comment.setValue("much longer");
    EXPECT_EQ(comment.ebcdicBytes().size(), 2U);
    comment.setValue("");
    EXPECT_EQ(comment.getValue(), nullptr);
    EXPECT_EQ(comment.getLength(), 11);
    EXPECT_EQ(comment.text(), "");
}

}  // namespace
