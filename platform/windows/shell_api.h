// The Windows shell's API (SHFileOperationW, SHGetKnownFolderPath,
// ShellExecuteW, CommandLineToArgvW), whose headers need windows.h first.
#pragma once

// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on
