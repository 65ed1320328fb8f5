#include "core/Builder/Index/woxIndexImplementor.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxGlobalDSPool.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Document/woxDocument.h"
#include "core/DataStructures/Document/woxPage.h"
#include "core/DataStructures/Index/woxGlobalAFPIndex.h"
#include "deplibs/wox/common/woxText.h"

namespace {

woxNullableText outputPathOf(const woxPage& page, const woxIni& ini) {
    const char* name = page.getOutputFilename();
    if (isNullOrEmpty(name)) return {};
    return formatText("%s%s", orEmpty(ini.getOutputFilePath()), name);
}

}  // namespace

void woxIndexImplementor::addIndexes(const woxDocument* document) {
    if (!document) return;
    if (const auto* entries = document->getIndexList()) {
        for (const woxPagePageGroupIndex* entry : *entries) collect(*entry, {});
    }
    for (const woxPage* page : document->getPlacedPages()) {
        const auto* entries = page->getIndexList();
        if (!entries) continue;
        const woxNullableText path = outputPathOf(*page, ini_);
        for (const woxPagePageGroupIndex* entry : *entries) collect(*entry, path);
    }
    totalPageCount_ += document->getPageCount();
}

void woxIndexImplementor::addIndexToList(int64_t position, const char* name, ObjectType type) {
    woxGlobalAFPIndex* registry = woxGlobalDSPool::getSingleton()->getGlobalAFPIndex();
    if (!registry->getAFPIndex(position) && !registry->getAFPIndex(name, type)) return;
    const auto entry = registry->remove();
    if (entry->getAttributeList()) collect(*entry, {});
}

void woxIndexImplementor::collect(const woxPagePageGroupIndex& entry, const woxNullableText& pageFileName) {
    CollectedIndex index{entry.getIndexedObjectName(), entry.getObjectType(), nullptr, {}};
    if (index.type == ObjectType::Page) index.pageFileName = pageFileName;
    if (const woxAttributeList* attributes = entry.getAttributeList()) {
        index.attributes = std::make_unique<woxAttributeList>(true);
        for (const auto* attribute : *attributes)
            index.attributes->add(std::make_unique<woxAttributeElement>(*attribute));
    }
    indexes_.push_back(std::move(index));
}

void woxIndexImplementor::writeIndex(const char* outputFileName) {
    if (indexes_.empty() || !outputFileName) return;
    openIndexFile(outputFileName);
    // An index file that is not finished is removed with its temporary name.
    woxScopeExit discard([this] { file_.reset(); });

    writeDocInfo(outputFileName);
    bool written = false;
    for (const CollectedIndex& index : indexes_) {
        if (!index.attributes) continue;
        writeObjectIndex(index.name.get(), index.type, index.attributes.get(), index.pageFileName.get());
        written = true;
    }
    if (!written) writeObjectIndex(nullptr, ObjectType::None, nullptr, nullptr);
    closeIndexFile();
    discard.dismiss();
}

void woxIndexImplementor::openIndexFile(const char* outputFileName) {
    if (!outputFileName) return;
    indexFileName_ =
        formatText("%s%s.%s", orEmpty(ini_.getIndexFilePath()),
                   woxUtils::getFileNameOnly(outputFileName, false).orElse(""), orEmpty(ini_.getIndexFormat()));
    file_ = woxPendingFile::create(indexFileName_.get());
    if (!file_) throwMessage(ErrorId::StreamWriteFailed, indexFileName_, std::strerror(errno));
}

void woxIndexImplementor::closeIndexFile() {
    if (!file_) return;
    writeDocCloseInfo();
    const bool written = file_->commit();
    file_.reset();
    if (!written) throwMessage(ErrorId::StreamWriteFailed, indexFileName_, std::strerror(errno));
}

void woxIndexImplementor::print(const char* format, ...) {
    if (!file_) return;
    va_list values;
    va_start(values, format);
    const int result = std::vfprintf(file_->file(), format, values);
    va_end(values);
    if (result < 0) throwMessage(ErrorId::StreamWriteFailed, indexFileName_, std::strerror(errno));
}

std::string woxIndexImplementor::listedName(const char* path) const {
    if (!ini_.isCustomer(switches::kQuarrelby)) return orEmpty(path);
    return woxUtils::getFileNameOnly(path, true).orElse("");
}

const char* woxIndexImplementor::outputFormatText() const {
    return orEmpty(ini_.getOutputFormatAsText());
}
