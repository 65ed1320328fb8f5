#pragma once

#include "core/Program/SDK/skarvel.h"

/// The library keeps the state of one conversion for the whole process, so the threads of a program take turns in
/// it. Every entry holds a turn for the length of its call, and the calls of other threads wait until it returns.
/// A conversion holds the library for longer, since what a thread sets up for it is the process's own: it begins with
/// the thread's first setting (setIniPath, setParameter, addText), initCheckIn, initCheckOut, parse, build2mem or
/// build2file, and ends with its cleanCheckIn or cleanCheckOut, or a check-in or check-out that fails to begin; the
/// other threads wait for that. A turn of a thread that is already inside the library, as from one of the callbacks,
/// goes on at once.
class woxSDKTurn {
public:
    enum class Kind {
        Call,        ///< for the length of the call
        Begins,      ///< and then until the conversion of this thread ends
        Ends,        ///< and ends the conversion of this thread
        Conversion,  ///< a whole conversion: whatever began in the call ends with it
    };

    explicit woxSDKTurn(Kind kind = Kind::Call);
    woxSDKTurn(const woxSDKTurn&) = delete;
    woxSDKTurn& operator=(const woxSDKTurn&) = delete;
    ~woxSDKTurn();

    /// Ends the conversion of this thread now, as a check-in or check-out that failed to begin does.
    void endConversion();

private:
    Kind kind_;
    bool converting_;  ///< whether this thread's conversion had begun before the call
};
