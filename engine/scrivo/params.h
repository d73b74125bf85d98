// The recogniser's parameters and the values it accepts for them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hwr/inkra.h"

namespace scrivo {

enum class Manner { SingleCharacter, Line };

struct Params {
    Manner manner = Manner::SingleCharacter;
    std::size_t maxCandidates = Inkra_DEFAULT_CANDNUM;
    bool languageModel = false;  // accepted for callers that set it; no effect

    // Inkra_OK, or Inkra_ERR_INVALID_PARAM for an unknown parameter or a value
    // this recogniser cannot honour (the parameters are then unchanged).
    int set(int param, std::uint64_t value);
};

}  // namespace scrivo
