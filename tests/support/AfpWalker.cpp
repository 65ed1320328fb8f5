#include "tests/support/AfpWalker.h"

#include <stdexcept>
#include <utility>

namespace test {

std::vector<WalkedField> walkAfp(std::string_view file) {
    constexpr size_t kIntroducer = 8;
    constexpr uint8_t kModca = 0xD3, kBegin = 0xA8, kEnd = 0xA9;

    std::vector<WalkedField> fields;
    std::vector<uint8_t> open;
    const auto require = [&](bool holds, const char* fault) {
        if (!holds) throw std::runtime_error(fault + (" after field " + std::to_string(fields.size())));
    };
    const auto byte = [&](size_t offset) { return static_cast<uint8_t>(file[offset]); };

    while (!file.empty()) {
        if (file.size() > kIntroducer && file[0] == 0x5A && byte(3) == kModca) file.remove_prefix(1);
        require(file.size() >= kIntroducer && byte(2) == kModca, "no introducer");
        const size_t length = byte(0) << 8 | byte(1);
        require(length >= kIntroducer && length <= file.size(), "a wrong length");

        const uint8_t type = byte(3), category = byte(4);
        if (type == kBegin) open.push_back(category);
        if (type == kEnd) {
            require(!open.empty() && open.back() == category, "an end without its begin");
            open.pop_back();
        }
        fields.push_back({static_cast<FieldId>(kModca << 16 | type << 8 | category),
                          std::string(file.substr(kIntroducer, length - kIntroducer))});
        file.remove_prefix(length);
    }
    require(open.empty(), "a begin without its end");
    return fields;
}

std::vector<FieldId> idsOf(const std::vector<WalkedField>& fields) {
    std::vector<FieldId> ids;
    for (const WalkedField& field : fields) ids.push_back(field.id);
    return ids;
}

std::vector<std::string> dataOf(const std::vector<WalkedField>& fields, FieldId id) {
    std::vector<std::string> data;
    for (const WalkedField& field : fields) {
        if (field.id == id) data.push_back(field.data);
    }
    return data;
}

std::vector<WalkedSequence> controlSequencesOf(const std::vector<WalkedField>& fields) {
    constexpr uint8_t kEscape = 0x2B, kClass = 0xD3, kChained = 0x01;
    std::vector<WalkedSequence> sequences;
    for (const std::string& data : dataOf(fields, FieldId::PresentationTextData)) {
        const auto byte = [&](size_t offset) { return static_cast<uint8_t>(data[offset]); };
        for (size_t at = 0; at + 1 < data.size();) {
            if (byte(at) == kEscape && byte(at + 1) == kClass) at += 2;
            if (at + 1 >= data.size()) break;
            const size_t length = byte(at);
            if (length < 2 || at + length > data.size())
                throw std::runtime_error("a control sequence of a wrong length");
            sequences.push_back({static_cast<uint8_t>(byte(at + 1) & ~kChained), data.substr(at + 2, length - 2)});
            at += length;
        }
    }
    return sequences;
}

std::vector<std::string> sequencesOf(const std::vector<WalkedField>& fields, uint8_t type) {
    std::vector<std::string> found;
    for (WalkedSequence& sequence : controlSequencesOf(fields)) {
        if (sequence.type == type) found.push_back(std::move(sequence.data));
    }
    return found;
}

std::string presentedCodePoints(const std::vector<WalkedField>& fields) {
    constexpr uint8_t kTransparent = 0xDA;
    std::string codePoints;
    for (const std::string& data : sequencesOf(fields, kTransparent)) codePoints += data;
    return codePoints;
}

}  // namespace test
