/*
 * Checks each parameter value before storing it, so a refused call changes nothing.
 */
#include "params.h"

namespace scrivo {

int Params::set(int param, std::uint64_t value) {
    switch (param) {
    case Inkra_PARAM_LANGUAGE:
        // One model, one language: anything else would be a silent lie.
        return value == Inkra_LANGUAGE_SIMPLIFIED_CHINESE ? Inkra_OK : Inkra_ERR_INVALID_PARAM;
    // Like the language, this and the feature type have one accepted value, so there is nothing to
    // store.
    case Inkra_PARAM_RECOGMODE:
        return value == Inkra_RECOGMODE_STANDARD ? Inkra_OK : Inkra_ERR_INVALID_PARAM;
    case Inkra_PARAM_FEATURE_TYPE:
        return value == Inkra_FEATURE_TYPE_STROKES ? Inkra_OK : Inkra_ERR_INVALID_PARAM;
    case Inkra_PARAM_RECOGMANNER:
        if (value == Inkra_MANNER_SINGLE_CHAR) {
            manner = Manner::SingleCharacter;
        } else if (value == Inkra_MANNER_LINE) {
            manner = Manner::Line;
        } else {
            return Inkra_ERR_INVALID_PARAM;
        }
        return Inkra_OK;
    case Inkra_PARAM_RECOGLM:
        // Tested as the full 64-bit number: 2 is refused, not taken as true.
        if (value > 1) return Inkra_ERR_INVALID_PARAM;
        languageModel = value == 1;
        return Inkra_OK;
    case Inkra_PARAM_MAXCANDNUM:
        // Zero is refused, so a successful set leaves room for at least one candidate.
        // RecognitionSession::update compares this value and the manner with those last used.
        if (value < 1 || value > Inkra_MAX_CANDNUM_LIMIT) return Inkra_ERR_INVALID_PARAM;
        maxCandidates = value;
        return Inkra_OK;
    default:
        return Inkra_ERR_INVALID_PARAM;
    }
}

}  // namespace scrivo
