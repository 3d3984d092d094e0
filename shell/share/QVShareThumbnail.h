#pragma once

#include "platform/ui/Image.h"

#include <cstddef>
#include <functional>
#include <string>

// The picture sent with a share to WeChat or Weibo: read from its address
// through the image loader, off the main queue, given up after a time-out
// or above a size; then the placeholder "share_placeholder" is sent
// instead. A picture whose JPEG is 32 KB or more is scaled down so that the
// social apps take it.
class QVShareThumbnail {
public:
    using Completion = std::function<void(ui::ImagePtr thumbnail)>;

    static constexpr double timeout = 10;
    static constexpr std::size_t maximumBytes = 2 * 1024 * 1024;
    static constexpr const char* placeholderName = "share_placeholder";

    // The completion runs once, later, on the main queue.
    static void fetch(const std::string& url, Completion completion);
    // The image as it is sent: scaled by 32 / (K + 10) when its JPEG of
    // quality 1.0 is K >= 32 kilobytes.
    static ui::ImagePtr shrink(const ui::ImagePtr& image);
    // The JPEG of quality 1.0 that goes with the share.
    static std::vector<std::uint8_t> jpeg(const ui::ImagePtr& image);
};
