#include "deplibs/wox/libafp/Neutral/FileObject.h"

#include <cstdio>

#include "deplibs/wox/common/woxHandles.h"
#include "deplibs/wox/common/woxPendingFile.h"
#include "deplibs/wox/libafp/General/DataStream.h"
#include "deplibs/wox/libafp/General/Error.h"
#include "deplibs/wox/libafp/General/Utils.h"

namespace wox {

FileObject::~FileObject() {
    if (!deleteFile_) return;
    Utils::deleteFile(path_.get());
    woxUnfinished::forget(orEmpty(path_.get()));
}

int FileObject::write(DataStream* stream, WriteMode, ResumePoint) {
    const char* path = path_.get();
    _ao_logDebugInfoVA("wox::FileObject::write %s", orNullText(path));
    if (!stream || !path) return kRefused;

    const woxFileHandle file(std::fopen(path, "rb"));
    if (!file) {
        _ao_logDebugInfoVA("\tUnable to open the file: %s", path);
        if (!mayBeMissing_) throwError(Error::WritingFile, path);
        _ao_logErrorVA("Unable to open the file: %s", path);
        return kRefused;
    }

    uint8_t chunk[4096];
    while (const size_t count = std::fread(chunk, 1, sizeof chunk, file.get())) stream->write({chunk, count});
    if (std::ferror(file.get())) {
        _ao_logDebugInfoVA("Error when reading data from file %s", path);
        throwError(Error::WritingFile, path);
    }
    return kDone;
}

}  // namespace wox
