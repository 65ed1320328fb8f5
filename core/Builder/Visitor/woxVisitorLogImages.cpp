#include "core/Base/woxLogStream.h"
#include "core/Builder/Visitor/woxLogMeasure.h"
#include "core/Builder/woxVisitor.h"
#include "deplibs/wox/libimage/General/woxImgInfo.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

// An image's line is put together from these pieces.

void logSize(woxLogStream& log, const char* label, float width, float height, double xResolution, double yResolution) {
    log.log(", %s=(W:%.2f[%0.2fmm], H:%.2f[%0.2fmm])", label, width, woxMillimetres(xResolution)(width), height,
            woxMillimetres(yResolution)(height));
}

void logPosition(woxLogStream& log, float x, float y, double resolution) {
    const woxMillimetres mm(resolution);
    log.log(", Pos=(X:%.2f[%0.2fmm], Y:%.2f[%0.2fmm])", x, mm(x), y, mm(y));
}

void logEncoding(woxLogStream& log, int bitsPerPixel, const char* compression) {
    log.log(", BPP=%d, Compression=%s", bitsPerPixel, orUnknown(compression));
}

void logRemarks(woxLogStream& log, const char* remark, int rotation, int tileNumber) {
    log.log(", %s, Rot=%d", orUnknown(remark), rotation);
    if (tileNumber > 0) log.log(", TileNr=%d", tileNumber);
}

}  // namespace

void woxVisitor::logIPImageDetails(const char* name, float width, float height, const char* type, float x, float y,
                                   float xResolution, float yResolution, const char* compression) {
    log_->log("\n==>Image=%s", orNoName(name));
    logSize(*log_, "ImgSize", width, height, xResolution, yResolution);
    log_->log(", Type=%s, Compression=%s", orUnknown(type), orUnknown(compression));
    logPosition(*log_, x, y, coordinateSystem_->getResolution());
}

void woxVisitor::logOPImageDetails(const char* name, float width, float height, float x, float y,
                                   float presentationWidth, float presentationHeight, float xResolution,
                                   float yResolution, const char* compression, int bitsPerPixel) {
    log_->log("\n-->Image=%s", orNoName(name));
    logSize(*log_, "ImgSize", width, height, xResolution, yResolution);
    logEncoding(*log_, bitsPerPixel, compression);
    logPosition(*log_, x, y, coordinateSystem_->getResolution());
    logSize(*log_, "PresentationSize", presentationWidth, presentationHeight, xResolution, yResolution);
    log_->log(" ");
}

void woxVisitor::logInputImageDetails(const char* name, float width, float height, float presentationWidth,
                                      float presentationHeight, float x, float y, const char* remark,
                                      const _woxImgInfo* info, float positionResolution, float presentationResolution,
                                      const char* type, int tileNumber, int rotation) {
    if (!info) return log_->logInfo("Warning! Invalid output image info to log");

    log_->log("\n==>Image=%s", orNoName(name));
    logSize(*log_, "ImgSize", width, height, info->xResolution, info->yResolution);
    log_->log(", Type=%s", orUnknown(type));
    logEncoding(*log_, info->bitsPerPixel, woxImgUtils::getCompressionName(info->compression));
    logPosition(*log_, x, y, positionResolution);
    logSize(*log_, "PresentationSize", presentationWidth, presentationHeight, presentationResolution,
            presentationResolution);
    logRemarks(*log_, remark, rotation, tileNumber);
}

void woxVisitor::logOutputImageDetails(const char* name, float width, float height, float presentationWidth,
                                       float presentationHeight, float x, float y, const char* remark,
                                       const _woxImgInfo* info, float positionResolution, float presentationResolution,
                                       const char* compression, int bitsPerPixel, int tileNumber, int rotation) {
    if (!info) return log_->logInfo("Warning! Invalid output image info to log");

    log_->log("\n-->Image=%s", orNoName(name));
    logSize(*log_, "ImgSize", width, height, info->xResolution, info->yResolution);
    logEncoding(*log_, bitsPerPixel, compression);
    logPosition(*log_, x, y, positionResolution);
    logSize(*log_, "PresentationSize", presentationWidth, presentationHeight, presentationResolution,
            presentationResolution);
    logRemarks(*log_, remark, rotation, tileNumber);
}

void woxVisitor::logEmptyImageBuffer(const char* name, tagSIZE size, float x, float y) {
    const woxMillimetres mm(coordinateSystem_->getResolution());
    log_->log("Image=%s, ImgSize=(W:%ld[%0.2fmm], H:%ld[%0.2fmm])", orNoName(name), size.cx, mm(size.cx), size.cy,
              mm(size.cy));
    logPosition(*log_, x, y, coordinateSystem_->getResolution());
}
