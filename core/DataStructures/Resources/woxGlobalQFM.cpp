#include "core/DataStructures/Resources/woxGlobalQFM.h"

#include <utility>

#include "core/Base/woxGlobalDSPool.h"
#include "core/DataStructures/Resources/woxResNames.h"

WOX_POOL_SERVICE(woxGlobalQFM, GlobalQFM, DS_GLOBAL_QFM);

template <typename T>
T* woxGlobalQFM::Named<T>::add(std::unique_ptr<T> entry) {
    index(entry.get());
    return addToOwningList(list, std::move(entry));
}

template <typename T>
void woxGlobalQFM::Named<T>::reset(std::unique_ptr<woxLinkedList<T>> entries) {
    byName.clear();
    list = std::move(entries);
    if (!list) return;
    for (T* entry : *list) index(entry);
}

template <typename T>
void woxGlobalQFM::Named<T>::index(T* entry) {
    if (entry && entry->getName()) byName.try_emplace(lowerCase(entry->getName()), entry);
}

template <typename T>
T* woxGlobalQFM::Named<T>::find(const char* name) const {
    const auto found = name ? byName.find(lowerCase(name)) : byName.end();
    return found == byName.end() ? nullptr : found->second;
}

woxTarnFontMetric* woxGlobalQFM::get(const char* name, woxIni& settings) {
    if (!name || isDefaultName(name)) return nullptr;
    if (woxTarnFontMetric* known = metrics_.find(name)) return known;
    if (hasDirectory(name) || missingFiles_.contains(name)) return nullptr;

    std::unique_ptr<woxTarnFontMetric> metric = readMetricFile(name, settings);
    if (!metric) missingFiles_.insert(name);
    return addTarnFontMetric(std::move(metric));
}

woxTarnFontMetric* woxGlobalQFM::getTarnFontMetric(const char* name) const {
    return isDefaultName(name) ? nullptr : metrics_.find(name);
}

woxTarnFontMetric* woxGlobalQFM::addTarnFontMetric(std::unique_ptr<woxTarnFontMetric> metric) {
    if (!metric) return nullptr;
    metric->setAddedToGlobalList(true);
    return metrics_.add(std::move(metric));
}

bool woxGlobalQFM::doesFontMetricExist(const char* name, const char* codePageName, woxIni& settings) {
    if (!codePageName || isDefaultName(codePageName)) return false;
    const woxTarnFontMetric* metric = get(name, settings);
    return metric && metric->doesCodePageExist(codePageName);
}

void woxGlobalQFM::addCSCharMap(std::unique_ptr<_woxCharMapArray> maps) {
    charSetMaps_.add(std::move(maps));
}

void woxGlobalQFM::addCPCharMap(std::unique_ptr<_woxCharMapArray> maps) {
    codePageMaps_.add(std::move(maps));
}

_woxCharMapArray* woxGlobalQFM::getCSCharMap(const char* name) const {
    return charSetMaps_.find(name);
}

_woxCharMapArray* woxGlobalQFM::getCPCharMap(const char* name) const {
    return codePageMaps_.find(name);
}

void woxGlobalQFM::setTarnFontMetrictList(std::unique_ptr<MetricList> list) {
    metrics_.reset(std::move(list));
}

void woxGlobalQFM::setCSCharMapList(std::unique_ptr<CharMapList> list) {
    charSetMaps_.reset(std::move(list));
}

void woxGlobalQFM::setCPCharMapList(std::unique_ptr<CharMapList> list) {
    codePageMaps_.reset(std::move(list));
}
