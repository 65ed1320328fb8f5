#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/DataStructures/DocumentType/woxDocumentType.h"
#include "core/DataStructures/DocumentType/woxFieldIndex.h"
#include "core/DataStructures/DocumentType/woxFormField.h"
#include "core/DataStructures/DocumentType/woxFormSource.h"
#include "tests/support/PoolTest.h"

namespace {

using DocumentTypeRecords = test::PoolTest;
using Items = std::vector<const char*>;

std::unique_ptr<woxPhraseItems> phrase(const Items& items) {
    auto list = std::make_unique<woxPhraseItems>(true);
    for (const char* item : items) list->addCopy(item);
    return list;
}

TEST_F(DocumentTypeRecords, FillThemselvesFromTheirPhrases) {
    woxDocumentRules rules;
    rules.setDocumentRules(phrase({"3", "10", "\"START\""}).get());
    EXPECT_EQ(rules.getColumnNumber(), 10);
    EXPECT_STREQ(rules.getNewDocIdentifier(), "START");
    EXPECT_EQ(rules.getLength(), 5);

    woxFormAttributes plain;
    plain.setForm(phrase({"F", "100", "200.5", "BG"}));
    EXPECT_EQ(plain.getImageFileName(), nullptr);
    EXPECT_EQ(plain.getHeight(), 200.5F);
    EXPECT_STREQ(plain.getBGFormType(), "BG");

    woxFormAttributes pictured;
    pictured.setForm(phrase({"F", "a.jpg", "1", "2", "100", "200", "jpg"}));
    EXPECT_EQ(pictured.getYOffset(), 2);
    EXPECT_EQ(pictured.getImageType(), woxFormAttributes::ImageType::JPEG);
    EXPECT_EQ(pictured.getBGFormType(), nullptr);

    woxFormSource source;
    source.setFormSource(phrase({"id", "\"text\""}).get());
    EXPECT_STREQ(source.getFieldData(), "text");
    source.setFormSource(phrase({"id", "3", "7", "4"}).get());
    source.setOffset(80);
    EXPECT_EQ(source.getOffset(), 167);

    woxFieldIndex index;
    index.setFieldIndex(phrase({"\"K\""}));
    EXPECT_STREQ(index.getIndexData(), "K");
    EXPECT_EQ(index.getFieldId(), nullptr);
}

TEST_F(DocumentTypeRecords, NameTheFirstBadItem) {
    struct Case {
        std::function<void(const Items&)> read;
        Items good;
        std::vector<std::string> errorWhenMissing;  // for each item; empty where the phrase may end
    };
    const Case cases[] = {
        {[](auto& items) { woxDocumentRules().setDocumentRules(phrase(items).get()); },
         {"1", "2", "x"},
         {"E127", "E128", "E129"}},
        {[](auto& items) { woxField().setField(phrase(items).get()); },
         {"id", "1", "2", "font"},
         {"E143", "E144", "E145", "E146"}},
        {[](auto& items) { woxFormAttributes().setBGForm(phrase(items).get()); },
         {"line", "1", "2"},
         {"E136", "E140", "E141"}},
        {[](auto& items) { woxFormSource().setFormSource(phrase(items).get()); },
         {"id", "1", "2", "3"},
         {"E131", "E132", "E133", "E134"}},
        {[](auto& items) { woxFieldIndex().setFieldIndex(phrase(items)); }, {"id", "1", "2"}, {"", "", "E149"}},
    };
    for (const Case& record : cases) {
        Items items;
        for (const std::string& error : record.errorWhenMissing) {
            EXPECT_EQ(test::messageThrownBy([&] { record.read(items); }).substr(0, 4), error);
            items.push_back(record.good[items.size()]);
        }
    }

    woxFormAttributes form;
    EXPECT_EQ(test::messageThrownBy([&] {
                  form.setForm(phrase({"F", "a.tif", "1", "x", "3", "4"}));
              }).substr(0, 4),
              "E139");
    EXPECT_EQ(form.getXOffset(), 1);
}

}  // namespace
