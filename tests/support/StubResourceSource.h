#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Fonts/woxAFPFont.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"

namespace test {

/// Stands in for the resource path and the mapping definition, and notes what the registry asks of them.
class StubResourceSource : public woxResourceSource {
public:
    /// Gives the pool a new registry that draws on a new stub.
    static StubResourceSource& install() {
        auto source = std::make_unique<StubResourceSource>();
        StubResourceSource& installed = *source;
        woxGlobalDSPool::getSingleton()->setGlobalRes(std::make_unique<woxGlobalRes>(theIni(), std::move(source)));
        return installed;
    }

    std::unique_ptr<woxRes> parse(const char* name, woxRes::ResType, const char* alias) override {
        const auto file = files.find(sought.emplace_back(alias ? alias : name));
        return file == files.end() ? nullptr : file->second();
    }

    bool hasCharSetFile(const char* name) override { return files.contains(checked.emplace_back(name)); }

    std::optional<int> defaultCharSetHeight() override { return kDefaultHeight; }
    bool isMappingOpen() override { return mappingOpen; }
    void fillFromMappingDef(woxAFPFont& font, woxMappingSections sections) override {
        filled[font.getName()] = sections;
    }

    std::unique_ptr<woxAFPFont> fetchCodedFont(const char* name) override {
        auto font = named(std::make_unique<woxAFPFont>(name), name);
        font->setCharacterSetName("C0H20000");
        font->setCodePageName("T1V10500");
        return font;
    }
    std::unique_ptr<woxAFPFont> fetchCharacterSet(const char* name) override {
        return named(std::make_unique<woxAFPFont>(name, nullptr), name);
    }
    std::unique_ptr<woxAFPFont> fetchFGIDFont(const char*, int, int) override { return fetchCharacterSet("DEFAULT"); }

    static constexpr int kDefaultHeight = 80;

    std::map<std::string, std::function<std::unique_ptr<woxRes>()>> files;
    bool mappingOpen = true;
    std::vector<std::string> sought;
    std::vector<std::string> checked;
    std::map<std::string, woxMappingSections> filled;

private:
    static std::unique_ptr<woxAFPFont> named(std::unique_ptr<woxAFPFont> font, const char* name) {
        font->setName(name);
        return font;
    }
};

}  // namespace test
