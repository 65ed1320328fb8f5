#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "deplibs/wox/libfont/DataStructures/woxFontRepresentation.h"
#include "deplibs/wox/libfont/DataStructures/woxPFMRecords.h"

// `writeToFile` of both classes writes nothing when a piece is missing. It raises E098 when the file cannot be opened,
// and E075, leaving no file, when it cannot be written.

/// A Type 1 font program in its three segments: clear text, encrypted binary, and the clear-text trailer.
class woxType1PFBRepresentation : public woxFontRepresentation {
public:
    /// Every segment of a PFB file begins with the marker and its type.
    static constexpr uint8_t kSegmentMarker = 0x80;
    enum SegmentType : uint8_t { kASCIISegment = 1, kBinarySegment = 2, kEndOfFile = 3 };

    WOX_REP_TYPE getType() const override { return WOX_RT_PFB; }
    int writeToFile(const char* path) const override;

    // A segment that was set counts as present even when it is empty. The length setters only shorten.
    woxByteSpan getASCII1Data() const { return bytesOf(ascii1_); }
    void setASCII1Data(woxBytes data) { ascii1_ = std::move(data); }
    size_t getASCII1DataLen() const { return getASCII1Data().size(); }
    void setASCII1DataLen(size_t length) { shorten(ascii1_, length); }
    woxByteSpan getBinaryData() const { return bytesOf(binary_); }
    void setBinaryData(woxBytes data) { binary_ = std::move(data); }
    size_t getBinaryDataLen() const { return getBinaryData().size(); }
    void setBinaryDataLen(size_t length) { shorten(binary_, length); }
    woxByteSpan getASCII2Data() const { return bytesOf(ascii2_); }
    void setASCII2Data(woxBytes data) { ascii2_ = std::move(data); }
    size_t getASCII2DataLen() const { return getASCII2Data().size(); }
    void setASCII2DataLen(size_t length) { shorten(ascii2_, length); }

private:
    using Segment = std::optional<woxBytes>;

    static woxByteSpan bytesOf(const Segment& segment) { return segment ? woxByteSpan(*segment) : woxByteSpan(); }
    static void shorten(Segment& segment, size_t length) {
        if (segment && length < segment->size()) segment->resize(length);
    }

    Segment ascii1_;
    Segment binary_;
    Segment ascii2_;
};

/// The printer font metrics of a Type 1 font. The widths of the file are those of the used characters.
class woxType1PFMRepresentation : public woxFontRepresentation {
public:
    WOX_REP_TYPE getType() const override { return WOX_RT_PFM; }
    int writeToFile(const char* path) const override;

    const char* getPSFontName() const { return psFontName_.get(); }
    void setPSFontName(const char* text) { psFontName_ = text; }
    const char* getPFBFilename() const { return pfbFilename_.get(); }
    void setPFBFilename(const char* text) { pfbFilename_ = text; }
    /// The width of the dominant vertical stems, for a PDF font descriptor.
    int getStemV() const { return stemV_; }
    void setStemV(int value) { stemV_ = value; }

    // The getters give null for a record that is not set.
    const WOX_FONT_PFM_Header* getPFMHeader() const { return header_ ? &*header_ : nullptr; }
    void setPFMHeader(std::optional<WOX_FONT_PFM_Header> header) { header_ = header; }
    const WOX_FONT_PFM_ExtTextMetrics* getPFMExtTextMetrics() const { return textMetrics_ ? &*textMetrics_ : nullptr; }
    void setPFMExtTextMetrics(std::optional<WOX_FONT_PFM_ExtTextMetrics> metrics) { textMetrics_ = metrics; }
    const tagWOX_FONT_PFM_PSInfo* getPFMPSInfo() const { return psInfo_ ? &*psInfo_ : nullptr; }
    void setPFMPSInfo(std::optional<tagWOX_FONT_PFM_PSInfo> info) { psInfo_ = std::move(info); }

private:
    woxNullableText psFontName_;
    woxNullableText pfbFilename_;
    int stemV_ = 80;
    std::optional<WOX_FONT_PFM_Header> header_;
    std::optional<WOX_FONT_PFM_ExtTextMetrics> textMetrics_;
    std::optional<tagWOX_FONT_PFM_PSInfo> psInfo_;
};
