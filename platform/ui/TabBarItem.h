#pragma once

#include "platform/ui/Image.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ui {

// What a tab bar shows for one tab: title, image, the image while the tab
// is selected, and a badge (none, or a text such as "3").
class TabBarItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    // Falls back to `image` when none is set.
    const ImagePtr& selectedImage() const { return selectedImage_ ? selectedImage_ : image_; }
    void setSelectedImage(ImagePtr image);
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> badge);
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }

    // Called after every change (the bar that shows the item listens).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed() const {
        if (changed_) changed_();
    }

    std::string title_;
    ImagePtr image_;
    ImagePtr selectedImage_;
    std::optional<std::string> badge_;
    std::int64_t tag_ = 0;
    std::function<void()> changed_;
};

} // namespace ui
