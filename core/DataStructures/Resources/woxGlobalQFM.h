#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/Base/woxLinkedList.h"
#include "core/DataStructures/Fonts/woxCharacterMap.h"
#include "core/DataStructures/Fonts/woxTarnFontMetric.h"

class woxIni;

/// The registry of font metrics, which reads each ".qfm" file once, and of the character maps from which such files
/// are made. It owns both for the whole run. Names are compared ignoring case, and "DEFAULT" never has a metric.
class woxGlobalQFM {
public:
    using MetricList = woxLinkedList<woxTarnFontMetric>;
    using CharMapList = woxLinkedList<_woxCharMapArray>;

    /// Reads the file if need be, from the font-metric directory of the settings; null when there is none.
    woxTarnFontMetric* get(const char* name, woxIni& settings);
    /// Only what is registered.
    woxTarnFontMetric* getTarnFontMetric(const char* name) const;
    /// Gives the metric back as a borrowed pointer.
    woxTarnFontMetric* addTarnFontMetric(std::unique_ptr<woxTarnFontMetric> metric);
    /// Whether `get` has a metric that covers the code page.
    bool doesFontMetricExist(const char* name, const char* codePageName, woxIni& settings);
    /// A missing file is not sought again until this is called, at the end of the input.
    void forgetMissingFiles() { missingFiles_.clear(); }

    void addCSCharMap(std::unique_ptr<_woxCharMapArray> maps);
    void addCPCharMap(std::unique_ptr<_woxCharMapArray> maps);
    _woxCharMapArray* getCSCharMap(const char* name) const;
    _woxCharMapArray* getCPCharMap(const char* name) const;

    // A list is null until it has an entry.

    const MetricList* getTarnFontMetrictList() const { return metrics_.list.get(); }
    void setTarnFontMetrictList(std::unique_ptr<MetricList> list);
    const CharMapList* getCSCharMapList() const { return charSetMaps_.list.get(); }
    void setCSCharMapList(std::unique_ptr<CharMapList> list);
    const CharMapList* getCPCharMapList() const { return codePageMaps_.list.get(); }
    void setCPCharMapList(std::unique_ptr<CharMapList> list);

private:
    /// A list with an index of the first entry of each name.
    template <typename T>
    struct Named {
        T* add(std::unique_ptr<T> entry);
        void reset(std::unique_ptr<woxLinkedList<T>> entries);
        void index(T* entry);
        T* find(const char* name) const;

        std::unique_ptr<woxLinkedList<T>> list;
        std::unordered_map<std::string, T*> byName;
    };

    static std::unique_ptr<woxTarnFontMetric> readMetricFile(const char* name, woxIni& settings);

    Named<woxTarnFontMetric> metrics_;
    Named<_woxCharMapArray> charSetMaps_;
    Named<_woxCharMapArray> codePageMaps_;
    std::unordered_set<std::string> missingFiles_;
};
