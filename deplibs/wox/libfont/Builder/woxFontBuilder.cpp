#include "deplibs/wox/libfont/Builder/woxFontBuilder.h"

#include <string>

#include "core/Base/woxDiagnostics.h"
#include "deplibs/wox/common/woxText.h"
#include "deplibs/wox/libfont/DataStructures/woxAFPFontRepresentation.h"

const char* characterSetNameOf(const woxAFPFontRepresentation& font) {
    return font.getCharacterSetName() ? font.getCharacterSetName() : "(null)";
}

const woxAFPFontRepresentation& checkedAFPFont(const woxRepresentation* input) {
    if (!input) throwMessage(ErrorId::SetCharsetFontFailed, "(null)", "Input font representation is null");
    const auto* font = dynamic_cast<const woxAFPFontRepresentation*>(input);
    if (!font || input->getType() != WOX_RT_AFP) {
        const auto* named = dynamic_cast<const woxFontRepresentation*>(input);
        throwMessage(ErrorId::SetCharsetFontFailed, named && named->getName() ? named->getName() : "(null)",
                     "Invalid input font representation");
    }
    return *font;
}

const woxAFPCharMetrics& findType1CharMetrics(const woxAFPFontRepresentation& font, const char* gcgid,
                                              const woxMissingCharacterNotes& notes, woxLogStream* log) {
    const woxFontMetrics& metrics = *font.getFontMetrics();
    const auto lookUp = [&](const char* name) {
        return dynamic_cast<const woxAFPCharMetrics*>(name ? metrics.getCharMetrics(name) : nullptr);
    };
    const woxAFPCharMetrics* found = lookUp(gcgid);
    if (found) return *found;

    std::string note = formatText(notes.missing, characterSetNameOf(font), gcgid);
    const auto tryStandIn = [&](const char* standIn, const char* usingFormat, const char* missingFormat) {
        if (found || !standIn || equalsIgnoringCase(standIn, gcgid)) return;
        found = lookUp(standIn);
        note += ' ' + formatText(found ? usingFormat : missingFormat, standIn);
    };
    tryStandIn(font.getSpaceCharGCGID(), notes.usingSpace, notes.spaceMissing);
    tryStandIn(font.getDefCharGCGID(), notes.usingDefault, notes.defaultMissing);
    if (!found) throwMessage(ErrorId::SetCharsetFontFailed, characterSetNameOf(font), note);
    if (log && log->wants(LogFlag::Detail)) log->log("\n%s", note.c_str());
    return *found;
}
