// A library loaded while the program runs rather than linked: for a
// dependency that most runs never need, whose loading would otherwise cost
// every start (its relocations and start-up work, and those of the libraries
// it needs). On Linux the name is a soname, looked for as the dynamic linker
// looks for linked libraries; on Windows a DLL's name, looked for in the
// program's own folder and the system folder only, never in the current one.
// The library stays loaded as long as its SharedLibrary lives.
#pragma once

#include <optional>
#include <string>

namespace fotoschlank::platform {

class SharedLibrary {
public:
    // Any function of the library; turned into its own type before a call.
    using Function = void (*)();

    // The library of that name ("libheif.so.1", "libheif.dll"); nothing when
    // it or a library it needs cannot be found or loaded (the systems give
    // no common error code for that).
    static std::optional<SharedLibrary> load(const std::string& name);

    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // The exported function of that name; nullptr when there is none.
    Function function(const char* name) const noexcept;

    // The same, as the type of the declaration it was built against:
    // find(library, "heif_init", init) with `decltype(&heif_init) init`.
    template <typename Pointer>
    bool find(const char* name, Pointer& pointer) const noexcept
    {
        pointer = reinterpret_cast<Pointer>(function(name));
        return pointer != nullptr;
    }

private:
    explicit SharedLibrary(void* handle) noexcept : handle_(handle) {}
    void* handle_ = nullptr;
};

}  // namespace fotoschlank::platform
