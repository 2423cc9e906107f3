#pragma once
// The drop-file targets share one walk: the file as the BBS wrote it, read under the name
// configuration line 3 gives, then the session opened on it and a first answer asked for
// (first_answer.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/door_session.h"

namespace bravano::fuzz {

// Reads the input as the drop file `fileName`, once for each of the command lines' effects
// in `variants` (each sets what the command line would have in the session: the PCBoard
// layout, the node).
void readDropFileInput(const std::uint8_t* data, size_t size, const char* fileName,
                       const std::vector<std::function<void(DoorSession&)>>& variants = {{}});

}  // namespace bravano::fuzz
