#include "engine/jpeg_error_manager.h"

namespace fotoschlank::jpeg_internal {

extern "C" {

static void fotoschlankErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    manager->code = cinfo->err->msg_code;
    std::longjmp(manager->jump, 1);
}

// Warnings (data that end early, stray bytes) let decoding go on; they are
// only counted, as libjpeg's own handler does. Levels 0 and up are traces.
static void fotoschlankEmitMessage(j_common_ptr cinfo, int msg_level)
{
    if (msg_level < 0)
        ++cinfo->err->num_warnings;
}

static void fotoschlankOutputMessage(j_common_ptr) {}

}  // extern "C"

jpeg_error_mgr* installErrorManager(ErrorManager& manager)
{
    jpeg_error_mgr* pub = jpeg_std_error(&manager.pub);
    pub->error_exit = fotoschlankErrorExit;
    pub->emit_message = fotoschlankEmitMessage;
    pub->output_message = fotoschlankOutputMessage;
    manager.code = 0;
    manager.outOfMemory = false;
    return pub;
}

}  // namespace fotoschlank::jpeg_internal
