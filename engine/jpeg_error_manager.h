// libjpeg's error handling for our codecs: a fatal error jumps back to the
// setjmp of the calling step (never an exception through libjpeg's C frames);
// warnings are counted in pub.num_warnings, trace messages dropped.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace fotoschlank::jpeg_internal {

struct ErrorManager {
    jpeg_error_mgr pub;  // first member: libjpeg sees only this part
    std::jmp_buf jump;
    int code;          // libjpeg's msg_code of the fatal error
    bool outOfMemory;  // our own memory for the encoded bytes ran out
};

// Installs the manager into a codec's err field.
jpeg_error_mgr* installErrorManager(ErrorManager& manager);

}  // namespace fotoschlank::jpeg_internal
