#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "deplibs/wox/libpdf/Encryption.h"
#include "deplibs/wox/libpdf/Output.h"
#include "deplibs/wox/libpdf/Signer.h"
#include "deplibs/wox/libpdf/Syntax.h"

namespace zpdf {

struct FileOptions {
    /// Without one, the file says 1.4 or what its features need.
    std::optional<Version> version;
    bool compress = true;
    /// Anything that tells this file from others; its digest becomes the file's identifier.
    std::string identity;
    std::optional<Security> security;
    std::optional<Signature> signature;
};

/// The physical file: header, numbered objects in any order, cross-reference table and trailer. An object leaves
/// as soon as it is written; only its offset stays.
class File {
public:
    File(std::unique_ptr<Output> output, const FileOptions& options, Version headerVersion);
    ~File();

    Ref reserve();
    void write(Ref object, const Value& value);
    Ref add(const Value& value);
    /// Compresses the data when the options say so.
    Ref addStream(Dict entries, std::string_view data);
    /// As `addStream`, with `flate`, one whole zlib stream that inflates to exactly the data, taken as their compressed
    /// form unless their header says that they were compressed faster than the file compresses.
    Ref addStream(Dict entries, std::string_view data, std::string_view flate);
    /// Takes the data as it is; the entries name its filter, if any.
    Ref addEncodedStream(Dict entries, std::string_view data);
    void addComment(std::string_view text);

    /// Notes that a feature of this version was used.
    void require(Version version);
    Version requiredVersion() const { return requiredVersion_; }

    /// Writes the signature dictionary as the last object, in `finish`.
    Ref addSignature(Dict entries);

    /// Fails when a reserved object was never written: the file would silently lack content.
    void finish(Ref catalog, Ref information);

private:
    class Compressor;

    uint64_t position() const { return flushed_ + pending_.size(); }
    void beginObject(Ref object);
    void appendValue(Ref object, const Value& value);
    void endObject();
    void flush();
    void appendTrailer(const Dict& trailer);
    void signAndAppendTrailer(const Dict& trailer);

    std::unique_ptr<Output> output_;
    std::string pending_;
    uint64_t flushed_ = 0;
    std::deque<uint64_t> offsets_;  ///< By object number - 1; 0 while only reserved.
    std::string id_;
    Version requiredVersion_;
    std::unique_ptr<Compressor> compressor_;
    std::optional<Encryption> encryption_;
    std::optional<Signer> signer_;
    Ref signature_;
    Dict signatureEntries_;
};

}  // namespace zpdf
