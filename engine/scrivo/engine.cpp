#include "engine.h"

#include <vector>

#include "result_buffer.h"

namespace scrivo {

namespace {
bool blockValid(const void* data, std::uint64_t size) { return size == 0 || data != nullptr; }

constexpr int kModeBits =
    Inkra_RECOGNITION_PROGRESSIVE | Inkra_RECOGNITION_CONSERVATIVE | Inkra_RECOGNITION_AGGRESSIVE;
}  // namespace

int Engine::init(const void* modelData, std::uint64_t modelSize) {
    // The open model reads the previous block, which a caller loading again
    // frees once this returns: drop it, and any recognition, before anything
    // can fail. Readings of the old model are no answer of the new one.
    session_.reset();
    lineReadings_ = ReadingCache{};
    model_.close();
    if (modelData == nullptr || modelSize == 0) return Inkra_ERR_INVALID_ARGUMENT;
    return model_.open(modelData, modelSize) ? Inkra_OK : Inkra_ERR_BAD_MODEL;
}

int Engine::loadBlocks(const INKRA_FST_PARAM* blocks) {
    if (!model_.isOpen()) return Inkra_ERR_NOT_INITIALISED;
    if (blocks == nullptr) return Inkra_ERR_INVALID_ARGUMENT;
    // The classifier needs no dictionary, so the blocks are only checked and
    // never kept: the caller may free them at once.
    const bool valid = blockValid(blocks->syllableTableData, blocks->syllableTableSize) &&
                       blockValid(blocks->symbolMapData, blocks->symbolMapSize) &&
                       blockValid(blocks->mainDictData, blocks->mainDictSize) &&
                       blockValid(blocks->nocommonDictData, blocks->nocommonDictSize) &&
                       blockValid(blocks->tradSimpleData, blocks->tradSimpleSize);
    if (!valid) return Inkra_ERR_INVALID_ARGUMENT;
    return Inkra_OK;
}

int Engine::setParam(int param, std::uint64_t value) {
    if (!model_.isOpen()) return Inkra_ERR_NOT_INITIALISED;
    return params_.set(param, value);
}

int Engine::startRecognition() {
    if (!model_.isOpen()) return Inkra_ERR_NOT_INITIALISED;
    session_.emplace();
    return Inkra_OK;
}

int Engine::setWritingArea(const Inkra_RECT* area) {
    if (!model_.isOpen()) return Inkra_ERR_NOT_INITIALISED;
    if (area == nullptr) return Inkra_ERR_INVALID_ARGUMENT;
    // Accepted, inverted or not, and not used: the pads pass either the ink's
    // own box or a band far wider than the ink, so the recogniser measures
    // the ink of each character itself.
    return Inkra_OK;
}

int Engine::processPoints(const Inkra_POINT_T* points, std::uint64_t count) {
    if (!model_.isOpen()) return Inkra_ERR_NOT_INITIALISED;
    if (count == 0) return Inkra_OK;
    if (points == nullptr) return Inkra_ERR_INVALID_ARGUMENT;
    // Checked before anything is allocated: the count comes from outside.
    const std::uint64_t received = session_ ? session_->pointsReceived() : 0;
    if (count > Inkra_MAX_POINTS_PER_CALL || received + count > Inkra_MAX_POINTS_PER_RECOGNITION) {
        return Inkra_ERR_TOO_MANY_POINTS;
    }
    // A caller continuing a recognition that is no longer open (or never was)
    // still has its points read: they start a new one.
    if (!session_) session_.emplace();
    std::vector<Point> converted;
    converted.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) converted.push_back(Point{points[i].x, points[i].y});
    session_->addPoints(converted);
    return Inkra_OK;
}

int Engine::update(int mode, std::uint64_t* status) {
    if (!model_.isOpen()) return Inkra_ERR_NOT_INITIALISED;
    if (!session_) return Inkra_ERR_NOT_STARTED;
    if ((mode & kModeBits) == 0 || (mode & ~kModeBits) != 0) return Inkra_ERR_INVALID_ARGUMENT;
    std::uint64_t flags = 0;
    const int rc = session_->update(model_, params_, lineReadings_, flags);
    if (status) *status = flags;
    return rc;
}

std::int64_t Engine::result(std::uint16_t* buffer, std::uint64_t capacity, std::uint64_t* count,
                            std::int32_t options) {
    if (count) *count = 0;
    if (!model_.isOpen()) return Inkra_ERR_NOT_INITIALISED;
    if (!session_) return Inkra_ERR_NOT_STARTED;
    if (buffer == nullptr || options != 0) return Inkra_ERR_INVALID_ARGUMENT;
    const WrittenResult written = writeCandidates(session_->candidates(), buffer, capacity);
    if (count) *count = written.candidates;
    return static_cast<std::int64_t>(written.units);
}

int Engine::stopRecognition(std::int32_t options) {
    if (options != 0) return Inkra_ERR_INVALID_ARGUMENT;
    session_.reset();
    return Inkra_OK;
}

int Engine::unloadBlocks() {
    // Nothing of the blocks was kept.
    return Inkra_OK;
}

int Engine::exit() {
    session_.reset();
    lineReadings_ = ReadingCache{};
    model_.close();
    params_ = Params{};
    return Inkra_OK;
}

}  // namespace scrivo
