#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Base/woxUtils.h"
#include "core/Program/SDK/skarvel.h"

namespace {

using NameChain = woxHandle<_zul_NameElement, woxUtils::deleteFilenameList>;

/// The catcher gets a plain pointer and frees nothing, so the text is kept until the next failure.
[[noreturn]] void throwText(std::string text) {
    static std::string thrown;
    thrown = std::move(text);
    throw thrown.data();
}

bool isLineEnd(char character) {
    return character == '\n' || character == '\r' || character == '\xFF';
}

std::vector<std::string> splitNames(const char* text) {
    std::vector<std::string> names(1);
    bool quoted = false;
    for (; *text; ++text) {
        if (isLineEnd(*text)) {
            if (!quoted) break;
        } else if (quoted && *text == '"' && text[1] == '"') {
            names.back() += *++text;
        } else if (*text == '"') {
            quoted = !quoted;
        } else if (*text == ',' && !quoted) {
            names.emplace_back();
        } else {
            names.back() += *text;
        }
    }
    return names;
}

void prepend(NameChain& chain, std::string_view name) {
    auto copy = std::make_unique<char[]>(name.size() + 1);
    name.copy(copy.get(), name.size());

    auto* record = static_cast<_zul_NameElement*>(std::malloc(sizeof(_zul_NameElement)));
    if (!record) throw std::bad_alloc();
    *record = {.name = copy.release(), .next = chain.release()};
    chain.reset(record);
}

}  // namespace

_zul_NameElement* woxUtils::getFilenameList(const char* text) {
    if (isNullOrEmpty(text)) throwText("Input document name(s) is null or empty");
    try {
        const std::vector<std::string> names = splitNames(text);
        NameChain chain;
        for (auto name = names.rbegin(); name != names.rend(); ++name) prepend(chain, *name);
        return chain.release();
    } catch (const std::bad_alloc&) {
        throwText(std::string(
                      "Memory allocation failed while processing input document name list. Input document name(s): ") +
                  text);
    }
}

void woxUtils::deleteFilenameList(_zul_NameElement* first) {
    while (first) {
        const woxMallocHandle<_zul_NameElement> record(std::exchange(first, first->next));
        const std::unique_ptr<char[]> name(record->name);
    }
}

std::string woxUtils::getFilenameAsString(const _zul_NameElement* first, int maxLength) {
    std::string joined;
    for (const _zul_NameElement* record = first; record; record = record->next) {
        const std::string_view name = orEmpty(record->name);
        if (std::cmp_greater(joined.size() + name.size(), maxLength)) break;
        joined.append(name).append(",");
    }
    if (!joined.empty()) joined.pop_back();
    return joined;
}
