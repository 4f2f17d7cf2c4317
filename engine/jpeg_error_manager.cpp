#include "engine/jpeg_error_manager.h"

namespace fotoschlank::jpeg_internal {

extern "C" {

static void fotoschlankErrorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    manager->code = cinfo->err->msg_code;
    std::longjmp(manager->jump, 1);
}

// Warnings (data that end early, stray bytes) let decoding go on unnoticed.
static void fotoschlankEmitMessage(j_common_ptr, int) {}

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
