#pragma once

#include <cstdio>

/// Where every console message goes: standard error, or the redirection file while one is open.
inline std::FILE* pSTDERR = stderr;
