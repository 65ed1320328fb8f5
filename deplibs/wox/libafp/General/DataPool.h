#pragma once

#include <memory>

#include "deplibs/wox/libafp/General/Object.h"
#include "deplibs/wox/libafp/General/OutputProfile.h"
#include "deplibs/wox/libafp/General/TranslationTable.h"

namespace wox {

class Logger;
class LoggerComposition;

/// What all objects of the library share. Each part is made, with its defaults, on the first request.
class DataPool : public Object {
public:
    DataPool();
    ~DataPool() override;

    static DataPool* getSingleton();
    static void deleteSingleton() { pmSingletonThe.reset(); }

    LoggerComposition* getLoggerComposition();
    void setLoggerComposition(std::unique_ptr<LoggerComposition> composition);
    TranslationTable* getTranslationTable();
    void setTranslationTable(std::unique_ptr<TranslationTable> table) { table_ = std::move(table); }
    OutputProfile* getOutputProfile() { return &profile_; }

    /// Takes the place of the logger of its type. The caller keeps it.
    void attachLogger(Logger* logger);

    bool isInstanceCreated(const LoggerComposition* composition) const { return composition != nullptr; }
    void deleteInstance(LoggerComposition* composition);

private:
    static std::unique_ptr<DataPool> pmSingletonThe;

    OutputProfile profile_;
    std::unique_ptr<TranslationTable> table_;
    std::unique_ptr<LoggerComposition> composition_;
};

inline OutputProfile& outputProfile() {
    return *DataPool::getSingleton()->getOutputProfile();
}

inline TranslationTable& translationTable() {
    return *DataPool::getSingleton()->getTranslationTable();
}

/// Connects the log functions to the pool's loggers.
int initializeLibrary();
/// Drops the pool: table and profile start afresh, and loggers must be attached again.
int finalizeLibrary();

inline constexpr const char* sAFPLibVersion = "Tarn AFP Library V1.1";

inline const char* getVersion() {
    return sAFPLibVersion;
}

inline const char* getVersionAll() {
    return sAFPLibVersion;
}

}  // namespace wox
