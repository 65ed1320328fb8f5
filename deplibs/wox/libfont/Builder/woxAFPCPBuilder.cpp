#include "deplibs/wox/libfont/Builder/woxAFPCPBuilder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/DataStructures/Fonts/woxCodePage.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libafp/Fonts/ResCodePage.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPOutputRepresentations.h"

namespace {

// FOCA: with this code page use flag set the index is in code point order, else sorted by character id.
constexpr uint8_t kSortedByCodePoint = 0x80;

/// The name that the index gives the code point.
const char* nameOf(const tagCPMapping& entry) {
    return entry.differencesName ? entry.differencesName.get() : entry.glyphName.get();
}

/// What the entry is sorted by when the other entry has no Differences name.
const char* glyphNameOf(const tagCPMapping& entry) {
    return entry.glyphName ? entry.glyphName.get() : entry.differencesName.get();
}

}  // namespace

int woxAFPCPBuilder::compare(const tagCPMapping* a, const tagCPMapping* b) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    const bool byDifferences = a->differencesName && b->differencesName;
    const char* keyA = byDifferences ? a->differencesName.get() : glyphNameOf(*a);
    const char* keyB = byDifferences ? b->differencesName.get() : glyphNameOf(*b);
    if (!keyA || !keyB) return (keyA ? 1 : 0) - (keyB ? 1 : 0);
    return std::strcmp(keyA, keyB);
}

std::unique_ptr<woxRepresentation> woxAFPCPBuilder::build(const woxCodePage* codePage) {
    if (!codePage) return nullptr;
    const char* resourceName = codePage->getCodePageName() ? codePage->getCodePageName() : "(null)";
    const wox::Ref<wox::afp::ResCodePage> resource = wox::make<wox::afp::ResCodePage>(resourceName);
    resource->initialize();

    std::array<const tagCPMapping*, woxCodePage::kSingleByteSize> slots{};
    for (size_t codePoint = 0; codePoint < slots.size(); ++codePoint)
        slots[codePoint] = codePage->getEntry(static_cast<int>(codePoint));
    if (codePage->isForceUseFlags() && !(codePage->getUseFlags() & kSortedByCodePoint)) {
        std::ranges::stable_sort(slots, [](const tagCPMapping* a, const tagCPMapping* b) { return compare(a, b) < 0; });
    }

    using wox::afp::CodePageDescriptor;
    resource->addDescriptorDetails(resourceName, 0, 0, CodePageDescriptor::EncodingScheme::SingleByteEBCDIC);
    const char* defaultName = nullptr;
    for (const tagCPMapping* entry : slots) {
        const char* name = entry ? nameOf(*entry) : nullptr;
        if (isNullOrEmpty(name)) continue;
        resource->addCodePoint(name, 0, entry->codePoint);
        if (!defaultName) defaultName = name;
    }
    resource->addControlDetails(defaultName ? defaultName : "",
                                {.defaultCharacterUseFlags = 0,
                                 .spaceSection = 0,
                                 .spaceCodePoint = static_cast<uint8_t>(codePage->getSpaceCharCodePoint() & 0xFF),
                                 .useFlags = codePage->getUseFlags(),
                                 .type = wox::afp::CodePageControl::CodePageType::SingleByte});

    auto result = std::make_unique<woxAFPCPRepresentation>();
    result->setResCodePage(resource);
    return result;
}
