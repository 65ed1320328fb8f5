#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgIOStream.h"
#include "deplibs/wox/libimage/General/woxImgLogger.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "tests/support/Paths.h"

namespace test {

/// The message of the image error that the action throws; empty when it throws none.
std::string imageErrorOf(auto&& action) {
    try {
        action();
    } catch (woxImgException* caught) {
        return woxImgExceptionPtr(caught)->getExcMsg();
    }
    return {};
}

/// A stream on a disk that is full.
class FullStream final : public woxImgIOStream {
public:
    FullStream() : woxImgIOStream("full", WOXIMG_SRM_OPRN_TYPE::Write) {}

    void setOffset(unsigned long) override {}
    long getOffset() override { return 0; }
    int open() override { return 1; }
    int close() override { return 1; }
    int readByte() override { return -1; }
    long readBytes(std::span<uint8_t>) override { return -1; }
    int skipBytes(unsigned long) override { return 1; }
    long writeBytes(woxByteSpan) override { return 0; }
    int writeByte(uint8_t) override { return -1; }
    woxImgStreamKind getType() const override { return woxImgStreamKind::File; }
};

/// Runs a test in an initialised image library whose log and temporary directory it can look into.
class ImageLibraryTest : public testing::Test {
protected:
    struct RecordingLogger : woxImgLogger {
        void writeMsg(const char* line) override { text += line; }

        std::string text;
    };

    ImageLibraryTest() {
        woxImgProcessor::initializeLibrary();
        woxImgProcessor::setLogger(&log);
        woxImgProcessor::setTempPath(dir.path().c_str());
    }

    ~ImageLibraryTest() override {
        woxImgProcessor::finalizeLibrary();
        woxImgProcessor::setExceptionLogLevel(WOXIMG_EXCEP_LOGLEVEL::Message);
    }

    RecordingLogger log;
    TempDir dir;
};

}  // namespace test
