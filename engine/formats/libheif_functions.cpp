/*
 * Opens the libheif shared library at run time, collects its functions in a table of pointers and
 * gives that table to the whole process. A load counts only when the library opens, each listed
 * symbol is found and the version fits. The outcome, good or bad, stays in one static wrapper,
 * which calls init before the table is handed out and deinit when the static is destroyed.
 */
#include "engine/formats/libheif_functions.h"

#include <utility>

#include "runtime/errors.h"

namespace fotoschlank {

// The build gives the name: libheif.so.<major> on Linux, the DLL's on Windows.
const char* const kLibheifLibrary = FOTOSCHLANK_LIBHEIF_LIBRARY;

namespace {

// The major number sits in the top byte and the minor in the next: 0x01110000 gives 1 and 17.
constexpr int kBuiltMajor = LIBHEIF_NUMERIC_VERSION >> 24;
constexpr int kBuiltMinor = (LIBHEIF_NUMERIC_VERSION >> 16) & 0xff;

// libheif's built-in decoders registered for the process's time with it.
class InitialisedLibheif {
public:
    explicit InitialisedLibheif(std::optional<Libheif> loaded) : loaded_(std::move(loaded))
    {
        if (loaded_)
            loaded_->functions().init(nullptr);
    }
    ~InitialisedLibheif()
    {
        if (loaded_)
            loaded_->functions().deinit();
    }
    InitialisedLibheif(const InitialisedLibheif&) = delete;
    InitialisedLibheif& operator=(const InitialisedLibheif&) = delete;

    const Libheif* get() const noexcept { return loaded_ ? &*loaded_ : nullptr; }

private:
    std::optional<Libheif> loaded_;
};

}  // namespace

std::optional<Libheif> Libheif::load(const std::string& libraryName)
{
    std::optional<platform::SharedLibrary> library = platform::SharedLibrary::load(libraryName);
    if (!library)
        return std::nullopt;
    Libheif loaded(std::move(*library));
    bool complete = true;
// The lookup stands left of && so that it still runs for each name after an earlier miss.
#define FOTOSCHLANK_LIBHEIF_FIND(name)                                                                                 \
    complete = loaded.library_.find("heif_" #name, loaded.functions_.name) && complete;
    FOTOSCHLANK_LIBHEIF_FUNCTIONS(FOTOSCHLANK_LIBHEIF_FIND)
#undef FOTOSCHLANK_LIBHEIF_FIND
    if (!complete)
        return std::nullopt;
    const LibheifFunctions& heif = loaded.functions_;
    // Asked only once the table is complete, since these two calls go through its pointers. Built
    // against 1.17, a 1.18 passes while 1.16 and 2.0 are refused.
    if (heif.get_version_number_major() != kBuiltMajor || heif.get_version_number_minor() < kBuiltMinor)
        return std::nullopt;
    return loaded;
}

const LibheifFunctions& libheif()
{
    // A static's first initialisation runs once, other threads waiting.
    static const InitialisedLibheif process(Libheif::load(kLibheifLibrary));
    // A failed load leaves an empty wrapper, not an exception inside the initialiser, so later
    // calls throw here without trying the load again.
    if (!process.get())
        throw EDecoderMissing("HEIC-Unterstützung fehlt: libheif konnte nicht geladen werden");
    return process.get()->functions();
}

}  // namespace fotoschlank
