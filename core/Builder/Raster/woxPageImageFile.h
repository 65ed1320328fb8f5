#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "deplibs/wox/common/woxBytes.h"

class woxImgFileIOStream;
class woxImgIOStream;
class woxImgProcessor;
class woxIni;
class woxVisitor;
struct _woxImgInfo;

/// The file of page images that an output is writing: the image library's encoder over a file, or over memory when
/// the output goes to a buffer. The visitor owns it; it opens at the first page that the file holds and is saved
/// when the file ends, which with one file per page is at the end of each page. A file that cannot be finished, or
/// whose run fails, is removed: what is left in the output directory is whole.
class woxPageImageFile {
public:
    woxPageImageFile();
    woxPageImageFile(const woxPageImageFile&) = delete;
    woxPageImageFile& operator=(const woxPageImageFile&) = delete;
    ~woxPageImageFile();

    bool isOpen() const { return processor_ != nullptr; }
    /// The encoder of the open file.
    woxImgProcessor& processor() { return *processor_; }

    /// Opens the file of that name, or with memory output a buffer named after the document or else after its
    /// number. A file that is open stays open.
    void open(const woxIni& ini, const char* fileName, const char* documentName, int64_t fileNumber);
    /// Finishes the file. Of a memory output the encoded data become the visitor's output buffer.
    void save(const woxIni& ini, woxVisitor& visitor);
    /// At the end of the run: a file of the whole output is saved, or removed after a failure. With one file per
    /// page each was saved with its page, and only one that a failure left open is removed.
    void close(const woxIni& ini, woxVisitor& visitor);
    /// Writes encoded image data unchanged as the next page.
    void addEncodedPage(const _woxImgInfo& info, woxByteSpan data, int resolution);

    /// Runs a step of the image library that may write to the file. Where the file itself failed, its failure is
    /// E075 with the file's name and the system's reason; any other is the image library's E013.
    void onFile(const std::function<void()>& step);

private:
    void discard();

    std::unique_ptr<woxImgIOStream> stream_;
    woxImgFileIOStream* file_ = nullptr;  ///< `stream_`, unless the output goes to memory.
    std::unique_ptr<woxImgProcessor> processor_;
};
