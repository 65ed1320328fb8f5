#include <algorithm>
#include <iterator>
#include <string>

#include "core/Base/woxDiagnostics.h"
#include "core/Base/woxLogStream.h"

namespace {

struct FieldName {
    uint16_t id;
    const char* name;
    const char* description;
};

constexpr FieldName aLogInfo[] = {
    {0xA8A8, "BDT", "Begin Document"},
    {0xA9A8, "EDT", "End Document"},
    {0xA8C6, "BRG", "Begin Resource Group"},
    {0xA9C6, "ERG", "End Resource Group"},
    {0xA8CE, "BR", "Begin Resource"},
    {0xA9CE, "ER", "End Resource"},
    {0xA8AF, "BPG", "Begin Page"},
    {0xA9AF, "EPG", "End Page"},
    {0xA8C9, "BAG", "Begin Active Environment Group"},
    {0xA9C9, "EAG", "End Active Environment Group"},
    {0xA8FB, "BIM", "Begin Image Object"},
    {0xA9FB, "EIM", "End Image Object"},
    {0xA8C7, "BOG", "Begin Object Enviroment Group"},
    {0xA9C7, "EOG", "End Object Enviroment Group"},
    {0xA6AF, "PGD", "Page Descriptor"},
    {0xA66B, "OBD", "Object Area Descriptor"},
    {0xAC6B, "OBP", "Object Area Position"},
    {0xA6FB, "IDD", "Image Data Descriptor"},
    {0xEEFB, "IPD", "Image Picture Data"},
    {0xEEEE, "NOP", "No Operation"},
    {0xA8CD, "BFM", "Begin Form Map"},
    {0xA9CD, "EFM", "End Form Map"},
    {0xA8C4, "BDG", "Begin Document Environment Group"},
    {0xA9C4, "EDG", "End Document Environment Group"},
    {0xB1DF, "MMO", "Map Medium Overlay"},
    {0xABEA, "MSU", "Map Suppression"},
    {0xB1AF, "PGP", "Page Position Format 2"},
    {0xA688, "MDD", "Medium Descriptor"},
    {0xA8CC, "BMM", "Begin Medium Map"},
    {0xA9CC, "EMM", "End Medium Map"},
    {0xABD8, "MPO", "Map Page Overlay"},
    {0xA288, "MCC", "Medium Copy Count"},
    {0xA788, "MMC", "Medium Modification Control"},
    {0xA7AF, "PMC", "Page Modification Control"},
    {0xACAF, "PGP", "Page Position"},
    {0xA8C5, "BFG", "Begin Form Environment Group"},
    {0xA9C5, "EFG", "End Form Environment Group"},
    {0xA6C5, "FGD", "Form Environment Group Descriptor"},
    {0xA8A5, "BPF", "Begin Print File"},
    {0xA9A5, "EPF", "End Print File"},
    {0xA8A7, "BDI", "Begin Document Index"},
    {0xA9A7, "EDI", "End Document Index"},
    {0xB2A7, "IEL", "Index Element"},
    {0xA8AD, "BNG", "Begin Named Page Group"},
    {0xA9AD, "ENG", "End Named Page Group"},
    {0xA87B, "BII", "Begin IM IMAGE Object"},
    {0xA97B, "EII", "End IM IMAGE Object"},
    {0xA67B, "", "IM Image Object Descriptor"},
    {0xA77B, "", "IM Image Object Control"},
    {0xAC7B, "", "IM Image Object Position"},
    {0xEE7B, "", "IM Image Object Data"},
    {0xA89B, "BPT", "Begin Presentation Text"},
    {0xA99B, "EPT", "End Presentation Text"},
    {0xA69B, "PTD", "Presentation Text Descriptor"},
    {0xA79B, "CTC", "Composed Text Control"},
    {0xEE9B, "PTD", "Presentation Text Data"},
    {0xAB8A, "MCF", "Map Coded Font"},
    {0xB19B, "PTD", "Presentation Text Descriptor : 2"},
    {0xAFD8, "IPO", "Include Page Overlay"},
    {0xABFB, "MIO", "Map Image Object"},
    {0xA090, "APE", "Attribute Process Element"},
    {0xABCC, "IMM", "Invoke Medium Map"},
    {0xB18A, "MCF-1", "Map Coded Font"},
    {0xA8DF, "BMO", "Begin Overlay"},
    {0xA9DF, "EMO", "End Overlay"},
    {0xAF5F, "IPS", "Include Page Segment"},
    {0xB15F, "MPS", "Page Segment Migration"},
    {0xA85F, "BPS", "Begin Page Segment"},
    {0xA95F, "EPS", "End Page Segment"},
};

/// With the blank in front, this much fits one formatted text.
constexpr int kMaxDetails = 2046;

}  // namespace

void woxLogStream::logSFInfo(int level, uint64_t offset, uint16_t id, const char* name, const char* description,
                             const char* details) {
    if (!isWriting()) return;
    if (level != indentationLevel_) {
        indentation_ = std::string(2 * static_cast<size_t>(std::max(level, 0)), ' ');
        indentationLevel_ = level;
    }
    write("\r\n0x%08X : D3 %02X %02X %s%s %s", static_cast<uint32_t>(offset), id >> 8, id & 0xFF, getSpaceBuffer(),
          name, description);
    if (details) write(" %.*s", kMaxDetails, details);
}

void woxLogStream::logSFInfo(int level, uint64_t offset, uint16_t id, const char* details) {
    const FieldName* field = std::ranges::find(aLogInfo, id, &FieldName::id);
    if (field != std::end(aLogInfo)) return logSFInfo(level, offset, id, field->name, field->description, details);
    printUnlessQuiet("Warning! Unexpected SFType ID : 0x%x\n", id);
    logInfo("Warning! Unexpected SFType ID : 0x%x==>%s", id, orEmpty(details));
}
