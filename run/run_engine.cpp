#include "run_engine.h"

#include "force_directories.h"

namespace fotoschlank {

RunEngine realRunEngine()
{
    return RunEngine{&VerkleinereDatei, &ForceDirectories};
}

}  // namespace fotoschlank
