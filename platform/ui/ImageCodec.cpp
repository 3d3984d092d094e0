/*
 * Keeps the process-wide codec in one slot guarded by a mutex, starting with a RasterImageCodec.
 * current hands out a shared pointer, so a caller keeps its codec alive even if it is replaced
 * meanwhile.
 */
#include "platform/ui/ImageCodec.h"

#include "platform/ui/RasterImageCodec.h"

#include <mutex>

namespace ui {
namespace {

std::mutex slotMutex;

std::shared_ptr<const ImageCodec>& slot() {
    static std::shared_ptr<const ImageCodec> codec = std::make_shared<RasterImageCodec>();
    return codec;
}

} // namespace

ImagePtr ImageCodec::tryDecode(const std::vector<std::uint8_t>& bytes, std::string& error) const {
    auto image = decode(bytes);
    if (!image) error = "the bytes are no image that the codec reads";
    return image;
}

const ImageCodec& ImageCodec::shared() { return *current(); }

std::shared_ptr<const ImageCodec> ImageCodec::current() {
    std::lock_guard lock(slotMutex);
    return slot();
}

void ImageCodec::setShared(std::shared_ptr<const ImageCodec> codec) {
    std::lock_guard lock(slotMutex);
    // A null codec puts a new default codec in its place, so the slot never holds null.
    slot() = codec ? std::move(codec) : std::make_shared<RasterImageCodec>();
}

} // namespace ui
