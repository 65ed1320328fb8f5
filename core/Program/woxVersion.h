#pragma once

/// "major.minor.patch".
extern const char kBuildVersion[];
extern const char kMajorRelease[];
extern const char kMinorRelease[];
extern const char kPatchRelease[];

/// Name, version and build time of the command-line program and of the SDK.
extern const char sSkarvel_Version[];
extern const char sSkarvelSDK_Version[];

/// The one of the two that is running: the SDK's, until the program entry says otherwise.
extern const char* pcVersionString;

// The maker's lines in the usage text and in the reports.
inline constexpr char kProductNotice[] = "Copyright (c) the Skarvel authors. All rights reserved.";
inline constexpr char kProductSupport[] = "For support, write to support@skarvel.example";
