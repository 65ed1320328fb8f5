#include "core/Parser/woxPageDisposition.h"

#include "core/Base/woxDiagnostics.h"
#include "core/DataStructures/Script/woxSFMethodsFactory.h"

woxPageDisposition woxPageDisposition::of(int answer) {
    switch (answer) {
    case 0: return {};
    case 1: return {.kept = false};
    case 2: return {.endsBefore = true};
    case 3: return {.kept = false, .endsBefore = true};
    case 4: return {.endsAfter = true};
    case 5: return {.kept = false, .endsAfter = true};
    default: break;
    }
    if (answer % 2 != 0) {
        logLine(LogFlag::General, "Invalid page processing value (%d) returned with SKIP from skarvel, Ignoring value",
                answer - 1);
        return {.kept = false};
    }
    logLine(LogFlag::General, "Invalid page processing value (%d) from skarvel, Using default (APPEND)", answer);
    return {};
}

woxPageDisposition woxPageDisposition::ofBits(int answer) {
    constexpr int kKnownBits = woxPageAnswer::kSkip | woxPageAnswer::kBeginsDocument | woxPageAnswer::kEndsDocument;
    // An answer with bits beyond these is no combination of them, and ends as an unknown answer of the table does.
    if ((answer & ~kKnownBits) != 0) return of(answer);
    const bool endsAfter = (answer & woxPageAnswer::kEndsDocument) != 0;
    return {.kept = (answer & woxPageAnswer::kSkip) == 0,
            .endsBefore = !endsAfter && (answer & woxPageAnswer::kBeginsDocument) != 0,
            .endsAfter = endsAfter};
}
