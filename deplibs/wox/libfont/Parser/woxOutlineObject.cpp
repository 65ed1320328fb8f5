#include "deplibs/wox/libfont/Parser/woxOutlineObject.h"

#include <initializer_list>
#include <optional>

#include "deplibs/wox/common/woxEnum.h"
#include "deplibs/wox/libfont/Parser/woxFontTrace.h"

namespace {

using DescriptorType = _afp_fng_result::DescriptorType;

constexpr const char* kReserved = "Reserved";

const char* nameOf(DescriptorType type) {
    switch (type) {
    case DescriptorType::None: return "N/A";
    case DescriptorType::CMap: return "CMAP File";
    case DescriptorType::CID: return "CID File";
    case DescriptorType::PFB: return "PFB File";
    case DescriptorType::AFM: return "AFM File";
    case DescriptorType::FileNameMap: return "Filename Map File";
    }
    return kReserved;
}

/// Reads the header of an object into its record.
class HeaderReader {
public:
    HeaderReader(woxByteSpan field, _afp_fng_result& object, const woxFontTrace& trace)
        : reader_(field), object_(object), trace_(trace) {}

    /// What follows the header in the field; nothing when the header is cut short or contradicts itself.
    std::optional<woxByteSpan> read(bool cidKeyed) {
        const uint32_t total = reader_.u32();
        if (reader_.overran()) return std::nullopt;
        const uint32_t behindLength = total - sizeof total;
        trace_.line("Total length of the outline font object: 0x%08X (%d)", behindLength, behindLength);

        if (!readChecksum() || !readIdentifier() || (cidKeyed && !readDescriptor())) return std::nullopt;
        if (total < reader_.offset()) return std::nullopt;
        object_.declaredSize = static_cast<uint32_t>(total - reader_.offset());
        return reader_.rest();
    }

private:
    /// The length of the identifier and that of the descriptor count themselves.
    static constexpr size_t kLengthSize = 2;

    bool holds(uint16_t length) const { return length >= kLengthSize && length - kLengthSize <= reader_.remaining(); }

    bool readChecksum() {
        object_.checksum = reader_.u32();
        if (reader_.overran()) return false;
        trace_.line("Checksum value for the technology specific object data: 0x%08X (%ld)", object_.checksum,
                    long{object_.checksum});
        return true;
    }

    bool readIdentifier() {
        const uint16_t length = reader_.u16();
        if (reader_.overran()) return false;
        trace_.line("Technology specific object identifier length 0x%x", length);
        if (!holds(length)) return false;
        object_.identifier = asText(reader_.take(length - kLengthSize));
        trace_.line("Technology specific object identifier: %s", object_.identifier.c_str());
        return true;
    }

    bool readDescriptor() {
        const uint16_t length = reader_.u16();
        if (reader_.overran()) {
            trace_.line("Insufficient SFI data for CID keyed font object descriptor length");
            return false;
        }
        if (!holds(length)) {
            trace_.line("Insufficient SFI data for CID keyed font object descriptor");
            return false;
        }

        const auto type = static_cast<DescriptorType>(reader_.u8());
        object_.descriptorType = type;
        traceCode("Type", toNumber(type), nameOf(type));
        if (type == DescriptorType::CMap || type == DescriptorType::CID) {
            object_.precedenceCode = readCode("Precendence Code", {"Primary", "Auxiliary"}, nullptr);
        }
        if (type == DescriptorType::CMap) {
            object_.linkageCode = readCode("Linkage Code", {"Linked", "Unlinked"}, nullptr);
            object_.writingDirectionCode =
                readCode("Writing Direction Code", {"N/A", "Horizontal", "Vertical", "Both"}, kReserved);
            object_.cmapGCSGID = readNumber("IBM GCSGID of the CMAP");
            object_.cmapCPGID = readNumber("IBM CPGID of the CMAP");
        } else if (type == DescriptorType::CID) {
            object_.maximumVy = readNumber("Maximum V(y)");
            object_.maximumWy = readNumber("Maximum W(y)");
        }
        return !reader_.overran();
    }

    uint8_t readCode(const char* label, std::initializer_list<const char*> meanings, const char* otherwise) {
        const uint8_t code = reader_.u8();
        traceCode(label, code, code < meanings.size() ? meanings.begin()[code] : otherwise);
        return code;
    }

    void traceCode(const char* label, uint8_t code, const char* meaning) const {
        if (!meaning || reader_.overran()) return;
        trace_.line("Technology-specific Object Descriptor: %s: 0x%02X (%d) - %s", label, code, code, meaning);
    }

    uint16_t readNumber(const char* label) {
        const uint16_t value = reader_.u16();
        if (!reader_.overran())
            trace_.line("Technology-specific Object Descriptor: %s: 0x%02X (%d)", label, value, value);
        return value;
    }

    woxByteReader reader_;
    _afp_fng_result& object_;
    const woxFontTrace& trace_;
};

}  // namespace

void _afp_fng_result::add(woxByteSpan field, bool cidKeyed, const woxFontTrace& trace) {
    if (!hasHeader) {
        const auto rest = HeaderReader(field, *this, trace).read(cidKeyed);
        if (!rest) return reset();
        hasHeader = true;
        field = *rest;
    }
    appendBytes(data, clampedSpan(field, 0, declaredSize - data.size()));
}
