#pragma once

#include "core/Program/SDK/skarvel.h"

/// The installed statistics handler; null for none.
extern _zul_StatisticsHandler cbStatistics;

/// Prints the record on standard error, even while the console is redirected. Gives 0, or -1 for a null record.
int _zul_defaultStatisticsHandler(_zul_Statistics* statistics);

/// The result of the installed handler. Installs the default one when there is none.
int invokeStatisticsHandlerCallback(_zul_Statistics* statistics);
