// The failure of reading past the end of the JPEG list.
#pragma once

#include <string>

#include "runtime/errors.h"

namespace fotoschlank {

class EListError : public Error {
public:
    using Error::Error;
};

// "Listenindex überschreitet das Maximum (<index>)"
inline EListError listIndexError(int index)
{
    return EListError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
}

}  // namespace fotoschlank
