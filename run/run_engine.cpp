#include "run/run_engine.h"

#include "runtime/force_directories.h"

namespace fotoschlank {

RunEngine realRunEngine()
{
    return RunEngine{&VerkleinereDatei, &ForceDirectories};
}

}  // namespace fotoschlank
