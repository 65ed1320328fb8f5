#include "core/Builder/Raster/woxPageImageFile.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgBufferIOStream.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgFileIOStream.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

woxPageImageFile::woxPageImageFile() = default;

woxPageImageFile::~woxPageImageFile() = default;

void woxPageImageFile::open(const woxIni& ini, const char* fileName, const char* documentName, int64_t fileNumber) {
    if (processor_) return;
    onFile([&] {
        if (ini.isMemoryOutputStream()) {
            const std::string name = !isNullOrEmpty(documentName)
                                         ? std::string(documentName)
                                         : formatText("DOC_%lld", static_cast<long long>(fileNumber));
            stream_ = std::make_unique<woxImgBufferIOStream>(name.c_str(), WOXIMG_SRM_OPRN_TYPE::None);
            file_ = nullptr;
        } else {
            auto file = std::make_unique<woxImgFileIOStream>(orEmpty(fileName), WOXIMG_SRM_OPRN_TYPE::Write);
            file_ = file.get();
            stream_ = std::move(file);
        }
        processor_ = std::make_unique<woxImgProcessor>(stream_.get(), ini.getFormatType());
        setResolution(*processor_, ini.getPageResolution(), ini.getPageResolution());
    });
}

void woxPageImageFile::save(const woxIni& ini, woxVisitor& visitor) {
    // The encoders write most of a file when it is finished, so a full disk shows here above all.
    woxScopeExit cut([this] { discard(); });
    onFile([&] {
        if (processor_) processor_->finalize();
        if (ini.isMemoryOutputStream() && stream_) {
            const woxBytes data = stream_->getData();
            visitor.setOutputBuffer(reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
        }
    });
    cut.dismiss();
    processor_.reset();
    file_ = nullptr;
    stream_.reset();
}

void woxPageImageFile::close(const woxIni& ini, woxVisitor& visitor) {
    if (visitor.isExceptionProcess()) {
        discard();
    } else if (!ini.isSinglePageOutput()) {
        save(ini, visitor);
    }
}

void woxPageImageFile::discard() {
    // The stream removes a file that it has not finished.
    processor_.reset();
    file_ = nullptr;
    stream_.reset();
}

void woxPageImageFile::onFile(const std::function<void()>& step) {
    try {
        step();
    } catch (woxImgException* caught) {
        std::unique_ptr<woxImgException> error(caught);
        if (file_ && file_->failure() != 0) {
            throwMessage(ErrorId::StreamWriteFailed, orEmpty(file_->getName()), std::strerror(file_->failure()));
        }
        throwImageLibraryError(error.release());
    }
}

void woxPageImageFile::addEncodedPage(const _woxImgInfo& info, woxByteSpan data, int resolution) {
    onFile([&] {
        woxImgProcessor& processor = *processor_;
        processor.setParameter(WOXIMG_PARAM::ColorSpace, info.bitsPerPixel == 1   ? WOXIMG_COLORSPACE::BlackWhite
                                                         : info.bitsPerPixel == 8 ? WOXIMG_COLORSPACE::GrayScale
                                                                                  : WOXIMG_COLORSPACE::Rgb);
        processor.setParameter(WOXIMG_PARAM::Photometric, info.photometric);
        setResolution(processor, resolution, resolution);
        processor.pageInitialize(nullptr);
        processor.addEncodedPageData(&info, data);
        processor.pageFinalize();
    });
}
