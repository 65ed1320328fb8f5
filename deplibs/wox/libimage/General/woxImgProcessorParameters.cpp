#include "deplibs/wox/libimage/General/woxImgLog.h"
#include "deplibs/wox/libimage/General/woxImgProcessor.h"
#include "deplibs/wox/libimage/General/woxImgUtils.h"

namespace {

const char* nameOf(WOXIMG_PARAM id) {
    return woxImgUtils::getParameterName(id);
}

}  // namespace

void woxImgProcessor::setParameter(WOXIMG_PARAM id, const char* value) {
    imgTrace(kClass, "setParameter(1)");
    imgLogDebug("\t\tName=>%s, Value=>%s", nameOf(id), orEmpty(value));
    woxImgParamValue& slot = parameters_[id];
    if (value) slot.setText(value);
}

void woxImgProcessor::setParameter(WOXIMG_PARAM id, unsigned char value) {
    imgTrace(kClass, "setParameter(2)");
    imgLogDebug("\t\tName=>%s, Value=>0x%2X", nameOf(id), value);
    parameters_[id].setNumber(value);
}

void woxImgProcessor::setParameter(WOXIMG_PARAM id, int value) {
    imgTrace(kClass, "setParameter(3)");
    imgLogDebug("\t\tName=>%s, Value=>%d", nameOf(id), value);
    parameters_[id].setNumber(value);
}

void woxImgProcessor::setParameter(WOXIMG_PARAM id, float value) {
    imgTrace(kClass, "setParameter(4)");
    imgLogDebug("\t\tName=>%s, Value=>%f", nameOf(id), value);
    parameters_[id].setFloat(value);
}

void woxImgProcessor::setParameter(WOXIMG_PARAM id, unsigned long value) {
    imgTrace(kClass, "setParameter(5)");
    imgLogDebug("\t\tName=>%s, Value=>%ld", nameOf(id), static_cast<long>(value));
    parameters_[id].setNumber(static_cast<long>(value));
}

void woxImgProcessor::setParameter(WOXIMG_PARAM id, void* value) {
    imgTrace(kClass, "setParameter(WOXIMG_PARAM, void*)");
    imgLogDebug("\t\tName=>%s< Value=>%p<", nameOf(id), value);
    parameters_[id].setPointer(value);
}

void woxImgProcessor::setGlobalParameter(WOXIMG_PARAM id, const char* value) {
    imgTrace(kClass, "setGlobalParameter(WOXIMG_PARAM, char *)");
    imgLogDebug("\t\tName=>%s< Value=>%s<", nameOf(id), isNullOrEmpty(value) ? "null" : value);
    globalParameters[id].setText(orEmpty(value));
}

void woxImgProcessor::setGlobalParameter(WOXIMG_PARAM id, unsigned char value) {
    imgTrace(kClass, "setGlobalParameter(WOXIMG_PARAM, byte)");
    imgLogDebug("\t\tName=>%s< Value=>0x%2X<", nameOf(id), value);
    globalParameters[id].setNumber(value);
}

void woxImgProcessor::setGlobalParameter(WOXIMG_PARAM id, int value) {
    imgTrace(kClass, "setGlobalParameter(WOXIMG_PARAM, int)");
    imgLogDebug("\t\tName=>%s< Value=>%d<", nameOf(id), value);
    globalParameters[id].setNumber(value);
}

void woxImgProcessor::setGlobalParameter(WOXIMG_PARAM id, float value) {
    imgTrace(kClass, "setGlobalParameter(WOXIMG_PARAM, float)");
    imgLogDebug("\t\tName=>%s< Value=>%f<", nameOf(id), value);
    globalParameters[id].setFloat(value);
}

void woxImgProcessor::setGlobalParameter(WOXIMG_PARAM id, unsigned long value) {
    imgTrace(kClass, "setGlobalParameter(WOXIMG_PARAM, unsigned long)");
    imgLogDebug("\t\tName=>%s< Value=>%ld<", nameOf(id), static_cast<long>(value));
    globalParameters[id].setNumber(static_cast<long>(value));
}

void woxImgProcessor::setGlobalParameter(WOXIMG_PARAM id, void* value) {
    imgTrace(kClass, "setGlobalParameter(WOXIMG_PARAM, void *)");
    imgLogDebug("\t\tName=>%s< Value=>%p<", nameOf(id), value);
    globalParameters[id].setPointer(value);
}
