#include "core/DataStructures/Image/woxImageObject.h"

#include <memory>

#include "core/Base/Config/woxSwitches.h"
#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxIni.h"
#include "core/Base/woxUtils.h"
#include "core/Builder/woxVisitor.h"
#include "core/DataStructures/Image/woxImageSupport.h"
#include "core/DataStructures/Resources/woxGlobalRes.h"

woxImageObject::woxImageObject(const woxIni& settings) : settings_(settings) {
    setRotation(0, rotation::Clockwise);
}

woxImageObject::~woxImageObject() = default;

void woxImageObject::write(woxVisitor* visitor) {
    woxTraceScope trace("ImageObject", "write");
    // A script removed it: no output writes it.
    if (isRemoved()) return trace.dismiss();
    if (const char* message = skipMessage()) {
        trace.dismiss();
        return printConsole("%s", message);
    }
    if (isSuppressed() || isTrimmedAway()) return;

    if (getPresentationMedia() == MediaType::Page) {
        positionInPage(visitor->coordinateSystem());
    } else {
        positionInPage(getParent(), nullptr);
    }
    catchImageFailure([&] { visitor->writeImageObject(this); },
                      [&](const woxException& error) {
                          const char* name = getImgName();
                          reportUndrawnPicture("Image", isNullOrEmpty(name) ? getUniqueImgName() : name, error);
                      });
}

const char* woxImageObject::skipMessage() const {
    const woxIni& ini = settings_;
    if (functionSet_ == FunctionSet::Fs45 && ini.hasDevTestLevel(DevTestLevel::SkipFS45Images)) {
        return "[ImageObject]: Skipping IOCA FS45 Image Writing\n";
    }
    if (isIocaImage() && ini.hasDevTestLevel(DevTestLevel::SkipIOCAImages)) {
        return "[ImageObject]: Skipping IOCA Image Writing\n";
    }
    if (isPtocaImage() && ini.hasDevTestLevel(DevTestLevel::SkipIMImages)) {
        return "[ImageObject]: Skipping IM Raster Image Writing\n";
    }
    return nullptr;
}

void woxImageObject::fixAbsPosition(woxCoordinateSystem&) {
    // Merged cells keep their extent, since the rows of the raster have that length.
    if (!cellsProcessed_ || !cells_) fullSize_ = size_;
    if (!cellsProcessed_) {
        processCells();
        if (!simple_ && !settings_.isCustomer(switches::kCells)) mergeCells();
    }
    setInAbsPosition(true);
}

void woxImageObject::setFullImageSize(long width, long height) {
    if (width >= size_.cx) fullSize_.cx = width;
    if (height >= size_.cy) fullSize_.cy = height;
}

void woxImageObject::setColorTable(woxImgPaletteSpan colors) {
    colorTable_ = woxImgPalette(colors.begin(), colors.end());
    outputColorTable_.reset();
}

bool woxImageObject::isFileImage() const {
    using enum WOXIMG_IMGTYPE;
    switch (imageType_) {
    case Jpeg:
    case Tiff:
    case Dib:
    case Bmp:
    case Png:
    case Pcx:
    case Gif: return true;
    default: return false;
    }
}

const char* woxImageObject::getKindName() const {
    if (isIocaImage()) return "IOCA";
    return isDIBImage() ? "DIB" : "";
}

int woxImageObject::getColorDepth() {
    if (isSuppressed()) return 1;
    const woxColorSpace foreground = getFGColorSpace();
    if (isGocaImage()) {
        if (foreground == woxColorSpace::RGB || foreground == woxColorSpace::Highlight) return 24;
        return foreground == woxColorSpace::CMYK ? 32 : 1;
    }
    if (!isFileImage() && !isIocaImage()) return 1;

    const _woxImgInfo* info = nullptr;
    // Its depth is unknown where it cannot be decoded; the output that cannot draw it says so.
    catchImageFailure([&] { info = getIPImgInfo(); }, [](const woxException&) {});
    const int bits = info ? info->bitsPerPixel : 1;
    if (!isIocaImage()) return bits;
    if (functionSet_ == FunctionSet::Fs45 || functionSet_ == FunctionSet::Fs42 || foreground == woxColorSpace::CMYK) {
        return 32;
    }
    if (foreground == woxColorSpace::RGB) return 24;
    return bits == 8 || bits == 24 || bits == 32 ? bits : 1;
}

_woxImgInfo* woxImageObject::getIPImgInfo() {
    if (input_.info || (!isIocaImage() && !isDIBImage()) || input_.bytes.empty()) return input_.info.get();
    // The data are read once: a picture that the library cannot read is told of once on the console.
    if (undescribable_) throwMessage(woxMessage(ErrorId::ImageLibraryMessage).unprinted(), undescribable_.get());
    try {
        const auto processor = getImgProcessor();
        tileCount_ = processor->getSegmentCount();
        applyResolutionFallback(*processor->getInfo());
        setIPImgInfo(processor->getInfo());
    } catch (woxImgException* caught) {
        const woxImgExceptionPtr error(caught);
        undescribable_ = error->getExceptionMessage();
        throwMessage(ErrorId::ImageLibraryMessage, undescribable_.get());
    }
    return input_.info.get();
}

void woxImageObject::applyResolutionFallback(_woxImgInfo& info) const {
    if (info.xResolution != 0) return;
    const auto dotsPerInch = [&](int points) {
        constexpr double kCentimetresPerInch = 2.54;
        switch (zioca::UnitBase{unitBase_}) {
        case zioca::UnitBase::TenInches: return points / 10;
        case zioca::UnitBase::TenCentimeters:
            return static_cast<int>(woxUtils::round(points / 10.0 * kCentimetresPerInch));
        }
        return points;
    };
    // Where the descriptor gives none either, the pixels count the units of the object's area.
    const int across = xResolution_ != 0 ? dotsPerInch(xResolution_) : getUnitsPerInch();
    const int down = yResolution_ != 0 ? dotsPerInch(yResolution_) : across;
    const int divisor = info.relativeResolution == 1 ? 1 : 2;
    info.xResolution = across / divisor;
    info.yResolution = down / divisor;
}
