#include "deplibs/wox/libafp/General/DataPool.h"

#include "deplibs/wox/libafp/General/Logger.h"

namespace wox {

std::unique_ptr<DataPool> DataPool::pmSingletonThe;

DataPool::DataPool() = default;
DataPool::~DataPool() = default;

DataPool* DataPool::getSingleton() {
    if (!pmSingletonThe) pmSingletonThe = std::make_unique<DataPool>();
    return pmSingletonThe.get();
}

LoggerComposition* DataPool::getLoggerComposition() {
    if (!composition_) composition_ = std::make_unique<LoggerComposition>();
    return composition_.get();
}

void DataPool::setLoggerComposition(std::unique_ptr<LoggerComposition> composition) {
    composition_ = std::move(composition);
}

TranslationTable* DataPool::getTranslationTable() {
    if (!table_) table_ = std::make_unique<TranslationTable>();
    return table_.get();
}

void DataPool::attachLogger(Logger* logger) {
    if (!logger) return;
    if (logger->getType() == Logger::Type::Console) getLoggerComposition()->setConsoleLogger(logger);
    if (logger->getType() == Logger::Type::File) getLoggerComposition()->setFileLogger(logger);
}

void DataPool::deleteInstance(LoggerComposition* composition) {
    const std::unique_ptr<LoggerComposition> deleted(composition == composition_.get() ? composition_.release()
                                                                                       : composition);
}

int initializeLibrary() {
    pmLogComposition = DataPool::getSingleton()->getLoggerComposition();
    return 0;
}

int finalizeLibrary() {
    DataPool::deleteSingleton();
    pmLogComposition = nullptr;
    return 0;
}

}  // namespace wox
