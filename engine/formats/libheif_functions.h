// libheif's functions that the HEIC decoder calls, from the library loaded
// when a run first decodes a HEIC file instead of at every start: libheif
// and the codecs it links cost each start of the tool several milliseconds,
// and most folders hold no HEIC file. Its header gives the types only; the
// programs do not link it.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <libheif/heif.h>

#include "platform/shared_library.h"

namespace fotoschlank {

// The library's name as the system's loader looks for it.
extern const char* const kLibheifLibrary;

// Each function under its name without "heif_": heif.context_alloc().
#define FOTOSCHLANK_LIBHEIF_FUNCTIONS(X)                                                                               \
    X(get_version_number_major)                                                                                        \
    X(get_version_number_minor)                                                                                        \
    X(init)                                                                                                            \
    X(deinit)                                                                                                          \
    X(context_alloc)                                                                                                   \
    X(context_free)                                                                                                    \
    X(context_set_maximum_image_size_limit)                                                                            \
    X(context_set_max_decoding_threads)                                                                                \
    X(context_read_from_memory_without_copy)                                                                           \
    X(context_get_primary_image_handle)                                                                                \
    X(image_handle_release)                                                                                            \
    X(image_handle_get_width)                                                                                          \
    X(image_handle_get_height)                                                                                         \
    X(image_handle_get_list_of_metadata_block_IDs)                                                                     \
    X(image_handle_get_metadata_size)                                                                                  \
    X(image_handle_get_metadata)                                                                                       \
    X(image_handle_get_raw_color_profile_size)                                                                         \
    X(image_handle_get_raw_color_profile)                                                                              \
    X(image_handle_get_nclx_color_profile)                                                                             \
    X(nclx_color_profile_free)                                                                                         \
    X(decoding_options_alloc)                                                                                          \
    X(decoding_options_free)                                                                                           \
    X(decode_image)                                                                                                    \
    X(image_release)                                                                                                   \
    X(image_get_plane_readonly)                                                                                        \
    X(image_get_width)                                                                                                 \
    X(image_get_height)                                                                                                \
    X(image_get_bits_per_pixel_range)

struct LibheifFunctions {
#define FOTOSCHLANK_LIBHEIF_MEMBER(name) decltype(&heif_##name) name = nullptr;
    FOTOSCHLANK_LIBHEIF_FUNCTIONS(FOTOSCHLANK_LIBHEIF_MEMBER)
#undef FOTOSCHLANK_LIBHEIF_MEMBER
};

// A loaded libheif with its functions, kept loaded while it lives.
class Libheif {
public:
    // The library of that name, when it is there with every function above
    // and of the major version built against, no older in its minor one (the
    // decoding options it fills are that version's); nothing otherwise.
    static std::optional<Libheif> load(const std::string& libraryName);

    const LibheifFunctions& functions() const noexcept { return functions_; }

private:
    explicit Libheif(platform::SharedLibrary library) : library_(std::move(library)) {}

    platform::SharedLibrary library_;
    LibheifFunctions functions_;
};

// This process's libheif, loaded and initialised by the first call (a call
// meanwhile on another thread waits for it) and kept until the program ends.
// Throws EDecoderMissing "HEIC-Unterstützung fehlt: libheif konnte nicht
// geladen werden" when it cannot be loaded, at that call and every later one.
const LibheifFunctions& libheif();

}  // namespace fotoschlank
