#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/Base/woxLinkedList.h"
#include "tests/support/Console.h"

namespace {

using TextList = woxLinkedList<char>;

void fill(TextList& list, std::string_view letters) {
    for (const char letter : letters) list.addCopy({&letter, 1});
}

std::unique_ptr<char[]> textOf(char letter) {
    auto text = std::make_unique<char[]>(2);
    text[0] = letter;
    return text;
}

/// The elements in order, checked against the count, the last node and the lookup by position.
std::string contentOf(const TextList& list) {
    std::string content;
    for (const char* element : list) content += element;
    EXPECT_EQ(list.getCount(), std::ssize(content));
    EXPECT_EQ(list.getLast() ? list.getLast()->getInfo()[0] : 0, content.empty() ? 0 : content.back());
    for (int i = list.getCount(); i-- > 0;) EXPECT_EQ(*list.getElementAt(i), content[i]);
    return content;
}

struct PositionCase {
    const char* before;
    int position;
    const char* after;
    const char* warning;
};

template <typename Change>
void expectChange(const PositionCase& expected, Change change) {
    TextList list(true);
    fill(list, expected.before);
    contentOf(list);
    test::ConsoleCapture console;
    change(list);
    EXPECT_EQ(console.take(), expected.warning);
    EXPECT_EQ(contentOf(list), expected.after);
}

TEST(LinkedList, InsertsByPositionAndWarnsOutsideTheList) {
    constexpr PositionCase kCases[] = {
        {"", 0, "x", ""},
        {"ab", 0, "xab", ""},
        {"ab", 1, "axb", ""},
        {"ab", 2, "abx", "Warning! Pos - 2  out of bounds. Adding at the end of the list...\n"},
        {"ab", -1, "ab", "Warning! Invalid Index: -1 \n"},
        {"", 3, "x", "Warning! Pos: 3 out of bounds. List is empty. Adding at the beginning of the list...\n"},
    };
    for (const auto& c : kCases) expectChange(c, [&](TextList& list) { list.insert(textOf('x'), c.position); });
}

TEST(LinkedList, RemovesByPositionAndWarnsOutsideTheList) {
    constexpr PositionCase kCases[] = {
        {"a", 0, "", ""},
        {"abc", 0, "bc", ""},
        {"abc", 1, "ac", ""},
        {"abc", 3, "ab", ""},
        {"abc", 4, "abc", "Warning! Invalid element position to delete!\n"},
        {"", 0, "", "Warning! No element to delete from the list!\n"},
    };
    for (const auto& c : kCases) expectChange(c, [&](TextList& list) { list.remove(c.position); });
}

TEST(LinkedList, ChangesByNodeKeepTheEndOfTheList) {
    TextList list(true);
    fill(list, "ab");
    TextList::Node* second = list.getLast();
    list.insert(textOf('x'), second);
    EXPECT_STREQ(second->getInfo(), "x");
    EXPECT_EQ(contentOf(list), "axb");

    list.remove(second, list.getLast());
    fill(list, "cxd");
    list.removeIf([](const char* text) { return *text == 'x'; });
    EXPECT_EQ(contentOf(list), "acd");

    list.removeAllAfter(list.getFirst());
    EXPECT_EQ(contentOf(list), "a");
}

TEST(LinkedList, DeletesOnlyWhatItOwns) {
    const auto counted = std::make_shared<int>();
    using Element = std::shared_ptr<int>;
    Element cutOff = counted, borrowed = counted;
    {
        woxLinkedList<Element> owning(true), borrowing(false);
        owning.add(std::make_unique<Element>(counted));
        owning.add(&cutOff);
        owning.add(std::make_unique<Element>(counted));
        owning.removeFromList(1, 2);
        EXPECT_EQ(owning.getCount(), 2);

        borrowing.add(&borrowed);
        borrowing.add(nullptr);
        EXPECT_EQ(borrowing.getCount(), 1);
        EXPECT_TRUE(borrowing.doesExist(&borrowed));
        EXPECT_FALSE(borrowing.doesExist(&cutOff));
    }
    EXPECT_EQ(counted.use_count(), 3);
}

TEST(LinkedList, KeepsItsNodesInPlaceAsItGrowsAndGivesRemovedOnesToNewElements) {
    woxLinkedList<int> list(true);
    for (int i = 0; i < 1000; ++i) list.add(std::make_unique<int>(i));
    const woxLinkedList<int>::Node* first = list.getFirst();
    const woxLinkedList<int>::Node* last = list.getLast();
    for (int i = 1000; i < 20'000; ++i) list.add(std::make_unique<int>(i));
    EXPECT_EQ(list.getFirst(), first);
    EXPECT_EQ(*first->getInfo(), 0);
    EXPECT_EQ(*last->getInfo(), 999);

    // Every other element out, then as many in again: the list keeps its order and its count.
    list.removeIf([](const int* value) { return *value % 2 != 0; });
    for (int i = 0; i < 10'000; ++i) list.add(std::make_unique<int>(-i));
    ASSERT_EQ(list.getCount(), 20'000);
    int position = 0;
    for (const int* value : list) {
        ASSERT_EQ(*value, position < 10'000 ? 2 * position : -(position - 10'000)) << position;
        ++position;
    }

    list.removeAll();
    EXPECT_TRUE(list.isEmpty());
    list.add(std::make_unique<int>(7));
    EXPECT_EQ(*list.getElementAt(0), 7);
    EXPECT_EQ(list.getFirst(), list.getLast());
}

TEST(LinkedList, WalksAMillionElementsByPosition) {
    woxLinkedList<int> list(true);
    for (int i = 0; i < 1'000'000; ++i) list.add(std::make_unique<int>(i));
    for (int i = 0; i < list.getCount(); ++i) ASSERT_EQ(*list.getElementAt(i), i);
    EXPECT_EQ(list.getElementAt(list.getCount()), nullptr);
    EXPECT_EQ(list.getElementAt(-1), nullptr);
}

}  // namespace
