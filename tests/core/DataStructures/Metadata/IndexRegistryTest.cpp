#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "core/DataStructures/Index/woxGlobalAFPIndex.h"

namespace {

using Entry = woxPagePageGroupIndex;

std::unique_ptr<Entry> entry(const char* name, ObjectType type, int64_t offset = 0) {
    auto element = std::make_unique<woxIndexElement>();
    element->setIndexedObjectName(name);
    element->setIndexedObjectType(type);
    element->setObjectByteOffset(offset);
    return std::make_unique<Entry>(std::move(element));
}

std::unique_ptr<woxAttributeElement> attribute(const char* name, const char* value) {
    auto made = std::make_unique<woxAttributeElement>();
    made->setAttributeName(name);
    made->setAttributeValue(value);
    return made;
}

TEST(IndexEntry, DropsOnlyExactDuplicatesEvenAfterChanges) {
    Entry page("P1", ObjectType::Page);
    const auto countAfter = [&](const char* name, const char* value, bool unique = true) {
        page.addAttribute(attribute(name, value), unique);
        return page.getAttributeList()->getCount();
    };
    EXPECT_EQ(countAfter("a", "1"), 1);
    EXPECT_EQ(countAfter("a", "1"), 1);
    EXPECT_EQ(countAfter("A", "1"), 2);
    EXPECT_EQ(countAfter("a", ""), 3);
    EXPECT_EQ(countAfter("a", nullptr), 4);
    EXPECT_EQ(countAfter("a", nullptr), 4);
    EXPECT_EQ(countAfter("a", nullptr, false), 5);

    woxAttributeElement* first = page.getFirstAttributeElement();
    EXPECT_STREQ(first->getIndexedObjectName(), "P1");
    first->setAttributeValue("2");
    EXPECT_EQ(countAfter("a", "2"), 5);
    page.remove(first->getPreviousNode(), first->getCurrentNode());
    EXPECT_EQ(countAfter("a", "2"), 5);
}

TEST(IndexEntry, AttributesCanBeRemovedDuringAndAfterTheWalk) {
    Entry page;
    for (const char* name : {"a", "b", "c", "d"}) page.addAttribute(name, nullptr);
    const auto remove = [&](woxAttributeElement* it) { page.remove(it->getPreviousNode(), it->getCurrentNode()); };

    page.getFirstAttributeElement();
    woxAttributeElement* b = page.getNextAttributeElement();
    woxAttributeElement* c = page.getNextAttributeElement();
    remove(b);
    remove(c);
    EXPECT_STREQ(page.getNextAttributeElement()->getAttributeName(), "d");
    EXPECT_EQ(page.getNextAttributeElement(), nullptr);
    EXPECT_EQ(page.getAttributeList()->getCount(), 2);
}

TEST(IndexRegistry, FirstMatchWinsAndIsRemovedOnce) {
    woxGlobalAFPIndex registry;
    Entry* page = registry.addAFPIndex(entry("Same", ObjectType::Page));
    Entry* first = registry.addAFPIndex(entry("Same", ObjectType::PageGroup, 40));
    Entry* second = registry.addAFPIndex(entry("SAME", ObjectType::PageGroup, 40));

    EXPECT_EQ(registry.getAFPIndex(0), nullptr);
    EXPECT_EQ(registry.getAFPIndex("same", ObjectType::PageGroup), first);
    EXPECT_EQ(registry.getAFPIndex(41), nullptr);
    EXPECT_EQ(registry.remove(), nullptr);

    EXPECT_EQ(registry.getAFPIndex(40), first);
    EXPECT_EQ(registry.remove().get(), first);
    EXPECT_EQ(registry.remove(), nullptr);
    EXPECT_EQ(registry.getAFPIndex("same", ObjectType::PageGroup), second);
    EXPECT_EQ(registry.getLastIndex(), second);
    registry.remove();
    EXPECT_EQ(registry.getLastIndex(), page);
    EXPECT_EQ(registry.getAFPIndex(40), nullptr);
}

TEST(IndexRegistry, ListsAGroupWhenItGetsItsFirstAttribute) {
    woxGlobalAFPIndex registry;
    Entry* group = registry.addDocIndex(entry("G", ObjectType::PageGroup, 7));
    registry.addDocIndex(entry("Never", ObjectType::PageGroup));
    EXPECT_EQ(registry.setDocIndexListToNull(), nullptr);
    EXPECT_EQ(registry.getDocIndex(7), nullptr);

    group->addAttribute("a", "1");
    group->addAttribute("b", "2");
    EXPECT_EQ(registry.getFirstDocIndex(), group);
    EXPECT_EQ(registry.getNextDocIndex(), nullptr);
    EXPECT_EQ(registry.getDocIndex("g", ObjectType::PageGroup), group);

    auto handedOver = registry.setDocIndexListToNull();
    EXPECT_EQ(registry.getDocIndex(7), nullptr);
    EXPECT_EQ(registry.getIndex(7, handedOver.get()), group);
    registry.setDocIndexList(std::move(handedOver));
    EXPECT_EQ(registry.getDocIndex(7), group);
}

TEST(IndexRegistry, EmptiesALargeIndexOfEqualNamesFromTheBack) {
    constexpr int kPages = 100'000;
    woxGlobalAFPIndex registry;
    for (int page = 1; page <= kPages; ++page) registry.addAFPIndex(entry("Page", ObjectType::Page, page * 4096));
    for (int page = kPages; page >= 1; --page) {
        registry.getAFPIndex(page * 4096);
        ASSERT_EQ(registry.remove()->getObjectByteOffset(), page * 4096);
    }
    EXPECT_EQ(registry.getCount(), 0);
}

}  // namespace
