#pragma once

// The maker's lines in the usage text and in the reports.
inline constexpr char kProductNotice[] = "Copyright (c) the Skarvel authors. All rights reserved.";
inline constexpr char kProductSupport[] = "For support, write to support@skarvel.example";
