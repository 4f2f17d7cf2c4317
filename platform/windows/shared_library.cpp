#include "platform/shared_library.h"

#include <utility>

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace fotoschlank::platform {

namespace {

HMODULE moduleOf(void* handle)
{
    return static_cast<HMODULE>(handle);
}

}  // namespace

std::optional<SharedLibrary> SharedLibrary::load(const std::string& name)
{
    // The program's folder and the system's, for the library and for the
    // DLLs it imports: never the current folder nor PATH, where anyone may
    // have put a DLL of that name. The loader's box for a missing DLL stays
    // away (the mode is the process's; this only adds to it for a moment).
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    SetErrorMode(previousMode | SEM_FAILCRITICALERRORS);
    HMODULE module = LoadLibraryExW(windows::wideFrom(name).c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetErrorMode(previousMode);
    if (!module)
        return std::nullopt;
    return SharedLibrary(module);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            FreeLibrary(moduleOf(handle_));
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        FreeLibrary(moduleOf(handle_));
}

SharedLibrary::Function SharedLibrary::function(const char* name) const noexcept
{
    return reinterpret_cast<Function>(GetProcAddress(moduleOf(handle_), name));
}

}  // namespace fotoschlank::platform
