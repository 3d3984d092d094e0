#pragma once

#include "platform/base/Object.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class Button;

// A button of a navigation bar: a title or an image and an action. The bar
// shows it as a button; tapping that button calls the action.
class BarButtonItem : public base::Object {
public:
    enum class Style { plain, done };
    using Action = std::function<void(BarButtonItem& sender)>;

    BarButtonItem() = default;
    BarButtonItem(std::string title, Style style, Action action);
    BarButtonItem(ImagePtr image, Style style, Action action);

    // An action on a target held weakly: it stops when the target is gone.
    template <class T>
    static std::shared_ptr<BarButtonItem> withTarget(std::string title, const std::shared_ptr<T>& target,
                                                     void (T::*method)()) {
        return std::make_shared<BarButtonItem>(std::move(title), Style::plain, bind(target, method));
    }
    template <class T>
    static std::shared_ptr<BarButtonItem> withTarget(ImagePtr image, const std::shared_ptr<T>& target,
                                                     void (T::*method)()) {
        return std::make_shared<BarButtonItem>(std::move(image), Style::plain, bind(target, method));
    }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    void setAction(Action action) { action_ = std::move(action); }
    bool hasAction() const { return static_cast<bool>(action_); }

    // Calls the action, as a tap on the item's button does.
    void trigger();

    // The button that shows the item while a bar shows it (set by the bar).
    std::shared_ptr<Button> button() const { return button_.lock(); }
    void setButton(const std::shared_ptr<Button>& button) { button_ = button; }

private:
    template <class T>
    static Action bind(const std::shared_ptr<T>& target, void (T::*method)()) {
        std::weak_ptr<T> weak = target;
        return [weak, method](BarButtonItem&) {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    }
    void refreshButton();

    std::string title_;
    ImagePtr image_;
    Style style_ = Style::plain;
    bool enabled_ = true;
    std::int64_t tag_ = 0;
    Action action_;
    std::weak_ptr<Button> button_;
};

} // namespace ui
