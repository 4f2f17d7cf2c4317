// Loaded into the tool with LD_PRELOAD: libheif cannot be loaded, as on a
// system where it is missing or broken; every other library loads as usual.
#include <cstring>

#include <dlfcn.h>

extern "C" void* dlopen(const char* file, int mode) noexcept
{
    if (file && std::strstr(file, "libheif"))
        return nullptr;
    using Dlopen = void* (*)(const char*, int);
    const auto real = reinterpret_cast<Dlopen>(::dlsym(RTLD_NEXT, "dlopen"));
    return real ? real(file, mode) : nullptr;
}
