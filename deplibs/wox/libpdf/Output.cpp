#include "deplibs/wox/libpdf/Output.h"

#include <sys/stat.h>
#include <unistd.h>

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

FileOutput::FileOutput(std::string path) : path_(std::move(path)), file_(std::fopen(path_.c_str(), "wbe")) {
    check(file_ != nullptr, OutputError::Step::Open);
    // A device or a pipe is not ours to remove.
    struct stat status {};
    removeAtEnd_ = fstat(fileno(file_.get()), &status) == 0 && S_ISREG(status.st_mode);
}

FileOutput::~FileOutput() {
    if (removeAtEnd_) unlink(path_.c_str());
}

void FileOutput::write(std::string_view bytes) {
    StreamOutput(file_.get()).write(bytes);
}

void FileOutput::close() {
    check(std::fclose(file_.release()) == 0);
    removeAtEnd_ = false;
}

}  // namespace zpdf
