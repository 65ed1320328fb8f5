#include "deplibs/wox/libpdf/Output.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "deplibs/wox/libpdf/Error.h"

namespace zpdf {
namespace {

void check(bool succeeded, OutputError::Step step = OutputError::Step::Write) {
    if (!succeeded) throw OutputError(step, std::strerror(errno));
}

}  // namespace

void StreamOutput::write(std::string_view bytes) {
    check(std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size());
}

void StreamOutput::close() {
    check(std::fflush(stream_) == 0);
}

FileOutput::FileOutput(const std::string& path) : file_(woxPendingFile::create(path)) {
    check(file_.has_value(), OutputError::Step::Open);
}

void FileOutput::write(std::string_view bytes) {
    check(file_->file() != nullptr);
    StreamOutput(file_->file()).write(bytes);
}

void FileOutput::close() {
    check(file_->commit());
}

}  // namespace zpdf
