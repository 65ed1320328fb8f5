#include "deplibs/wox/libimage/Decoder/woxImgDecoder.h"
#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"

int woxImgProcessor::getPageCount() {
    imgTrace(kClass, "getPageCount");
    const int count = requireDecoder().getPageCount();
    imgLogDebug("\t\tPageCount=>%d", count);
    return count;
}

void woxImgProcessor::selectPage(int page) {
    woxImgDecoder& decoder = requireDecoder();
    pageNumber_ = page;
    decoder.setPageNumber(page);
    imgLogInfo("\t\tPage Number=>%d", page);
}

void woxImgProcessor::setPageNumber(int page) {
    imgTrace(kClass, "setPageNumber");
    if (page != pageNumber_) selectPage(page);
}

bool woxImgProcessor::readFirst() {
    imgTrace(kClass, "readFirst");
    if (pagesLeft_ < 1) return false;
    --pagesLeft_;
    selectPage(0);
    return true;
}

bool woxImgProcessor::readNext() {
    imgTrace(kClass, "readNext");
    if (pagesLeft_ < 1) return false;
    --pagesLeft_;
    selectPage(pageNumber_ + 1);
    return true;
}

bool woxImgProcessor::hasMorePages() {
    return decoder_ && decoder_->doesPageExist(nextPage_);
}

_woxImgInfo* woxImgProcessor::readPageInfo() {
    return readPageInfo(nextPage_);
}

_woxImgInfo* woxImgProcessor::readPageInfo(int page) {
    setPageNumber(page);
    return getInfo();
}

void woxImgProcessor::readPage(woxBytes& encodedData) {
    ++nextPage_;
    encodedData = getEncodedData();
}

void woxImgProcessor::readPage(_woxImgBandData& bands) {
    ++nextPage_;
    bands = getEncodedBandData();
}

void woxImgProcessor::readPage(_woxImgDIB*& dib) {
    ++nextPage_;
    dib = getDIBData();
}

void woxImgProcessor::readPage(woxImgDIBPtr& dib) {
    ++nextPage_;
    decodedBitmap();
    dib = decoder_->takeDIB();
}

void woxImgProcessor::readTilePage(woxBytes& encodedData, int tile, int nextPage) {
    nextPage_ = nextPage;
    encodedData = getEncodedTileData(tile);
}

void woxImgProcessor::readTilePage(_woxImgDIB*& dib, int tile, int nextPage) {
    nextPage_ = nextPage;
    dib = getDIBDataForTileImage(tile);
}

woxBytes woxImgProcessor::getEncodedTileData(int tile) {
    imgTrace(kClass, "getEncodedTileData");
    woxBytes data = requireDecoder().getEncodedTileData(tile);
    imgLogDebug("\t\tReturned Encoded Data Length=>%zu", data.size());
    return data;
}

_woxImgDIB* woxImgProcessor::getDIBDataForTileImage(int tile) {
    imgTrace(kClass, "getDIBDataForTileImage");
    if (!requireDecoder().getDIBBufferForTile(tile)) decodeTileImage(tile);
    return decoder_->getDIBBufferForTile(tile);
}

void woxImgProcessor::decodeTileImage(int tile) {
    imgTrace(kClass, "decodeTileImage");
    requireDecoder().decodeTileImage(&parameters_, tile);
}

int woxImgProcessor::getSegmentCount() {
    return decoder_ ? decoder_->getSegmentCount() : 0;
}

bool woxImgProcessor::hasMoreSegments() {
    return decoder_ && decoder_->hasMoreSegments();
}

void woxImgProcessor::readNextSegment() {
    if (decoder_) decoder_->readNextSegment();
}
