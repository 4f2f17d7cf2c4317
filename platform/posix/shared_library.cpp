#include "platform/shared_library.h"

#include <utility>

#include <dlfcn.h>

namespace fotoschlank::platform {

std::optional<SharedLibrary> SharedLibrary::load(const std::string& name)
{
    // Every symbol bound now, so that a library that cannot work fails here
    // and not at its first call; its names kept out of the program's.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return std::nullopt;
    return SharedLibrary(handle);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        ::dlclose(handle_);
}

SharedLibrary::Function SharedLibrary::function(const char* name) const noexcept
{
    return reinterpret_cast<Function>(::dlsym(handle_, name));
}

}  // namespace fotoschlank::platform
