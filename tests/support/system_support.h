// What the test helpers do differently on each system (posix/, windows/).
#pragma once

namespace fotoschlank::test {

// Removes every JSIMD_* variable from this process's environment, which its
// children inherit; true when done.
bool withoutSimdOverrides();

}  // namespace fotoschlank::test
