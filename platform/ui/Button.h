#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// A push button whose title, attributed title, title colour, image and
// background image are set per control state. A state with no value of its
// own shows the normal state's value, as the platform does (also for
// combined states: highlighted-and-selected falls back to normal, not to
// selected). The title and the image are shown by a label and an image view
// inside the button.
class Button : public Control {
public:
    enum class Type { custom, system };

    explicit Button(Type type = Type::custom) : Button(Rect{}, type) {}
    explicit Button(const Rect& frame, Type type = Type::custom);

    Type buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state);
    std::optional<AttributedString> attributedTitleForState(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state);
    Color titleColorForState(unsigned state) const;
    void setImage(ImagePtr image, unsigned state);
    ImagePtr imageForState(unsigned state) const;
    void setBackgroundImage(ImagePtr image, unsigned state);
    ImagePtr backgroundImageForState(unsigned state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<AttributedString> currentAttributedTitle() const { return attributedTitleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    ImagePtr currentImage() const { return imageForState(state()); }
    ImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    void draw(Canvas& canvas, const Rect& rect) override;

protected:
    void stateDidChange() override;

private:
    template <class T>
    using Table = std::map<unsigned, T>;
    template <class T>
    static std::optional<T> lookup(const Table<T>& table, unsigned state);
    void updateContent();

    Type type_;
    Table<std::string> titles_;
    Table<AttributedString> attributedTitles_;
    Table<Color> titleColors_;
    Table<ImagePtr> images_;
    Table<ImagePtr> backgroundImages_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
};

} // namespace ui
