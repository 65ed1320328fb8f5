#pragma once

#include <memory>

#include "core/Builder/Index/woxIndexImplementor.h"

/// Builds a C list of all attributes, for SDK runs whose output stays in memory.
class woxCListIndexImplementor : public woxIndexImplementor {
public:
    using woxIndexImplementor::woxIndexImplementor;

    /// The name is not used.
    void writeIndex(const char* outputFileName) override;
    /// A `woxCListIndex`. Its list passes to the caller, and the writer begins a new one.
    std::unique_ptr<woxDocumentIndex> getIndex() override;

    /// Both append one node.
    _woxIndexList* addIndex(const char* name, const char* value) { return buildIndex(name, value); }
    _woxIndexList* buildIndex(const char* name, const char* value);

protected:
    void writeDocInfo(const char*) override {}
    void writeObjectIndex(const char*, ObjectType, const woxAttributeList*, const char*) override {}
    void writeDocCloseInfo() override {}
    void writeAttrs(const woxAttributeList* attributes) override;

private:
    woxIndexListHandle head_;
    _woxIndexList* tail_ = nullptr;
};
