// The data of a container: loading it, describing it and keeping it on disk.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/DataStructures/Container/woxContainerObject.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "deplibs/wox/common/woxChecked.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libimage/General/woxImgException.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

namespace {

IOBObjIdentifier objectTypeOf(WOXIMG_IMGTYPE type) {
    switch (type) {
    case WOXIMG_IMGTYPE::Jpeg: return IOBObjIdentifier::JPEG;
    case WOXIMG_IMGTYPE::Tiff: return IOBObjIdentifier::TIFF;
    case WOXIMG_IMGTYPE::Dib: return IOBObjIdentifier::WindowsDIB;
    case WOXIMG_IMGTYPE::Bmp: return IOBObjIdentifier::BMP;
    case WOXIMG_IMGTYPE::Png: return IOBObjIdentifier::PNG;
    case WOXIMG_IMGTYPE::Gif: return IOBObjIdentifier::GIF;
    default: return IOBObjIdentifier::Unknown;
    }
}

}  // namespace

int woxContainerObject::fillBuffer(const char* path) {
    if (!path) return -1;
    if (settings_.isSaveOCDataOnDisk()) {
        dataFile_ = path;
        data_ = woxBytes();
        savedToDisk_ = true;
    } else if (!loadData(path)) {
        return -1;
    }
    rasterizedPage_ = 0;
    return objectType_ != IOBObjIdentifier::Unknown || takeTypeFromData() ? 0 : -1;
}

int woxContainerObject::fillBuffer(woxBytes data) {
    if (data.empty()) return -1;
    data_ = std::move(data);
    rasterizedPage_ = 0;
    return objectType_ != IOBObjIdentifier::Unknown || takeTypeFromData() ? 0 : -1;
}

bool woxContainerObject::loadData(const char* path) {
    logLine(LogFlag::Detail, "Loading object File %s", path);
    if (woxUtils::getFileSize(path) <= 0) {
        warnLineAndLog(LogFlag::Detail, "Warning! Include object file (%s) is of length zero", path);
        return false;
    }
    std::optional<woxBytes> content = woxUtils::readFile(path);
    if (!content) {
        warnLineAndLog(LogFlag::Detail, "Warning! Unable to open file (%s)", path);
        return false;
    }
    data_ = std::move(*content);
    logLine(LogFlag::Debug, "Loaded object File %s", path);
    return true;
}

bool woxContainerObject::takeTypeFromData() {
    const _woxImgInfo* info = getIPImgInfo();
    if (info) objectType_ = objectTypeOf(info->imageType);
    return info != nullptr;
}

// Describing the image

std::unique_ptr<woxImgProcessor> woxContainerObject::openData() const {
    if (!data_.empty()) return std::make_unique<woxImgProcessor>(getData());
    if (savedToDisk_ && !dataFile_.isNullOrEmpty()) return std::make_unique<woxImgProcessor>(dataFile_.get());
    return nullptr;
}

_woxImgInfo* woxContainerObject::getIPImgInfo() {
    if (!inputInfo_) {
        callImageLibrary([this] {
            if (const std::unique_ptr<woxImgProcessor> processor = openData())
                return setIPImgInfo(processor->getInfo());
            logLine(LogFlag::Detail, "Warning! Container Object <%s> %s is null", name_.orElse(""),
                    savedToDisk_ ? "Filename" : "data");
        });
    }
    return inputInfo_ ? &*inputInfo_ : nullptr;
}

void woxContainerObject::setIPImgInfo(const _woxImgInfo* info) {
    inputInfo_ = info ? std::optional(*info) : std::nullopt;
}

int woxContainerObject::resolutionFromUnits(const _woxImgInfo& info) const {
    return info.relativeResolution == 1 ? getUnitsPerInch() : getUnitsPerInch() / 2;
}

int woxContainerObject::resolutionOf(const _woxImgInfo& info) const {
    if (info.xResolution > 0) return info.xResolution;
    if (const int resolution = resolutionFromUnits(info)) return resolution;
    return saturatingCast<int>(settings_.getDefaultInputImageResolution());
}

void woxContainerObject::prepareDecoding(woxImgProcessor& processor) const {
    if (ignoresImageErrors(settings_)) processor.setParameter(WOXIMG_PARAM::IgnoreDecompressionError, 1);
    if (const _woxImgInfo& info = *processor.getInfo(); info.xResolution == 0) {
        setResolution(processor, resolutionFromUnits(info), resolutionFromUnits(info));
    }
}

int woxContainerObject::getUniqueColorsCount(int limit) try {
    constexpr int kNoData = -2;
    if (!isImage()) return 0;
    const std::unique_ptr<woxImgProcessor> processor = openData();
    if (!processor) return kNoData;

    prepareDecoding(*processor);
    processor->setParameter(WOXIMG_PARAM::ColorSpace, WOXIMG_COLORSPACE::Rgb);
    return processor->getUniqueColorsCount(limit);
} catch (woxImgException* caught) {
    const woxImgExceptionPtr error(caught);
    logLine(LogFlag::General, "Warning! Unable to determine the unique colors count for container %s. Reason: %s",
            name_.orElse(""), error->getExceptionMessage());
    return -1;
}

// Files

const char* woxContainerObject::getFileName() const {
    const woxContainerImage* image = getPresentedImage();
    return image && !image->file.empty() ? image->file.c_str() : dataFile_.get();
}

std::optional<woxTempFile> woxContainerObject::createTempFile(const char* extension) const {
    // Escaped, the name may triple; cut first, it still fits a file name beside the unique part and the extension.
    constexpr size_t kLongestName = 64;
    std::string suffix = '_' + asFileName(name_.view().substr(0, kLongestName));
    if (extension) suffix.append(".").append(extension);
    return woxTempFile::create(orEmpty(settings_.getTempPath()), suffix);
}

std::optional<std::string> woxContainerObject::writeTempFile(const char* extension, woxByteSpan data) const {
    std::optional<woxTempFile> file = createTempFile(extension);
    if (!file || std::fwrite(data.data(), 1, data.size(), file->file()) != data.size() || !file->keep()) {
        return std::nullopt;
    }
    return file->path();
}

std::string woxContainerObject::requireTempFile(const char* extension, woxByteSpan data) const {
    std::optional<std::string> path = writeTempFile(extension, data);
    if (path) return std::move(*path);
    const char* reason = std::strerror(errno);
    throwMessage(ErrorId::StreamWriteFailed, std::string(orEmpty(settings_.getTempPath())) + name_.orElse(""), reason);
}

void woxContainerObject::saveObjCntrDataToDisk() {
    if (origin_ != OCD_Origin::ResourceFile && !data_.empty()) {
        std::optional<std::string> path = writeTempFile(getTypeBasedExt(), data_);
        if (!path) {
            const std::string wanted = std::string(orEmpty(settings_.getTempPath())) + name_.orElse("");
            constexpr const char* kWarning = "Warning! Cannot open file - %s to write object container data.";
            logLine(LogFlag::General, kWarning, wanted.c_str());
            printConsole(kWarning, wanted.c_str());
            return;
        }
        if (theLog().isLevelAll()) theLog().log("\r\nSaved Object Container Data to file %s.\r\n", path->c_str());
        dataFile_ = std::move(*path);
        deleteDataFile_ = true;
        data_ = woxBytes();
    }
    savedToDisk_ = true;
}

void woxContainerObject::deleteOCDataFile() {
    if (origin_ == OCD_Origin::ResourceFile || !dataFile_) return;
    woxUtils::deleteFile(dataFile_.get());
    deleteDataFile_ = false;
}

void woxContainerObject::compress(woxVisitor* visitor) {
    if (!visitor) return;
    if (origin_ == OCD_Origin::ResourceFile) savedToDisk_ = true;
    if (savedToDisk_ && (isImage() || isPDF())) createOPImage(visitor);
}
