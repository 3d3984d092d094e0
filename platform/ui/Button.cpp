/*
 * Builds a button from an image view and a label that it owns as subviews, with per-state tables
 * for titles, colours, images and background images. Every setter and every state change goes
 * through updateContent. updateContent resolves the current state's values, pushes them to the two
 * subviews and marks layout and display. layoutSubviews and sizeThatFits measure those subviews,
 * while draw paints only the background image.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ImagePainter.h"

#include <algorithm>

namespace ui {

Button::Button(const Rect& frame, Type type)
    : Control(frame), type_(type), imageView_(std::make_shared<ImageView>()), titleLabel_(std::make_shared<Label>()) {
    titleLabel_->setFont(Font::system(15));
    titleLabel_->setTextAlignment(TextAlignment::center);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Run once here so the subviews reflect the defaults; the label starts hidden because its text
    // is empty.
    updateContent();
}

template <class T>
std::optional<T> Button::lookup(const Table<T>& table, unsigned state) {
    if (auto it = table.find(state); it != table.end()) return it->second;
    if (auto it = table.find(controlStateNormal); it != table.end()) return it->second;
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    // Passing nullopt erases this state's entry, so later lookups fall back to the normal value
    // again.
    if (title)
        titles_[state] = std::move(*title);
    else
        titles_.erase(state);
    updateContent();
}

std::optional<std::string> Button::titleForState(unsigned state) const { return lookup(titles_, state); }

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    if (title)
        attributedTitles_[state] = std::move(*title);
    else
        attributedTitles_.erase(state);
    updateContent();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
    return lookup(attributedTitles_, state);
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    if (color)
        titleColors_[state] = *color;
    else
        titleColors_.erase(state);
    updateContent();
}

Color Button::titleColorForState(unsigned state) const {
    // With no colour stored for the state or for normal: a custom button is white; a system button
    // is Color::white(0.5, 0.5) when disabled and the tint colour otherwise.
    if (auto color = lookup(titleColors_, state)) return *color;
    if (type_ == Type::custom) return Color::whiteColor();
    return (state & controlStateDisabled) ? Color::white(0.5, 0.5) : Color::tintColor();
}

void Button::setImage(ImagePtr image, unsigned state) {
    if (image)
        images_[state] = std::move(image);
    else
        images_.erase(state);
    updateContent();
}

ImagePtr Button::imageForState(unsigned state) const { return lookup(images_, state).value_or(nullptr); }

void Button::setBackgroundImage(ImagePtr image, unsigned state) {
    if (image)
        backgroundImages_[state] = std::move(image);
    else
        backgroundImages_.erase(state);
    updateContent();
}

ImagePtr Button::backgroundImageForState(unsigned state) const {
    return lookup(backgroundImages_, state).value_or(nullptr);
}

void Button::stateDidChange() { updateContent(); }

// The attributed title wins over the plain one, as on the platform.
void Button::updateContent() {
    if (auto attributed = currentAttributedTitle()) {
        titleLabel_->setAttributedText(*attributed);
    } else {
        titleLabel_->setText(currentTitle().value_or(""));
    }
    titleLabel_->setTextColor(currentTitleColor());
    // An empty title hides the label, so layoutSubviews and sizeThatFits count it as zero size.
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setImage(currentImage());
    imageView_->setHidden(!imageView_->image());
    // The pressed and disabled looks, where the state has no image of its
    // own: a system button's content fades while pressed; a custom button's
    // images darken while pressed and pale while disabled.
    const unsigned s = state();
    // Only an image stored under the exact state counts; an image found through the normal
    // fallback still gets the darkened or pale look.
    const bool ownImage = images_.count(s) > 0;
    const bool pressed = (s & controlStateHighlighted) != 0, disabled = (s & controlStateDisabled) != 0;
    const double fade = type_ == Type::system && pressed ? 0.2 : 1.0;
    imageView_->setAutomaticImagesAreTemplates(type_ == Type::system);
    imageView_->setDarkened(type_ == Type::custom && pressed && !ownImage);
    // A system button that is both highlighted and disabled, with no image of its own, gets image
    // alpha 0.2 × 0.5 = 0.1 and title alpha 0.2.
    imageView_->setAlpha(fade * (disabled && !ownImage ? 0.5 : 1.0));
    titleLabel_->setAlpha(fade);
    setNeedsLayout();
    setNeedsDisplay();
}

// Image then title, side by side, placed by the horizontal alignment and
// centred vertically.
void Button::layoutSubviews() {
    const Rect b = bounds();
    const Size imageSize = imageView_->image() ? imageView_->image()->size() : Size{};
    Size titleSize = titleLabel_->isHidden() ? Size{} : titleLabel_->sizeThatFits(b.size);
    // The title gets at most the width left after the image, never less than zero. With bounds 100
    // wide, a 30-wide image and a 90-wide title, the title is cut to 70.
    titleSize.width = std::min(titleSize.width, std::max(0.0, b.size.width - imageSize.width));
    const double total = imageSize.width + titleSize.width;
    double x = 0;
    switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::left: x = 0; break;
    case ContentHorizontalAlignment::right: x = b.size.width - total; break;
    case ContentHorizontalAlignment::center:
    // Fill is placed like centre. With bounds 100 wide and content 60 wide, x = 20.
    case ContentHorizontalAlignment::fill: x = (b.size.width - total) / 2; break;
    }
    imageView_->setFrame({x, (b.size.height - imageSize.height) / 2, imageSize.width, imageSize.height});
    titleLabel_->setFrame({x + imageSize.width, (b.size.height - titleSize.height) / 2, titleSize.width, titleSize.height});
}

Size Button::sizeThatFits(Size size) const {
    const Size imageSize = imageView_->image() ? imageView_->image()->size() : Size{};
    const Size titleSize = titleLabel_->isHidden() ? Size{} : titleLabel_->sizeThatFits(size);
    // Image and title sit side by side, so their widths add and the taller one sets the height.
    return {imageSize.width + titleSize.width, std::max(imageSize.height, titleSize.height)};
}

void Button::draw(Canvas& canvas, const Rect& rect) {
    const ImagePtr background = currentBackgroundImage();
    if (!background) return;
    const unsigned s = state();
    const bool own = backgroundImages_.count(s) > 0;
    // The half-opacity look applies only when disabled with no background image of its own. save
    // and restore keep the alpha change inside this draw.
    const bool pale = (s & controlStateDisabled) && !own;
    if (pale) {
        canvas.save();
        canvas.multiplyAlpha(0.5);
    }
    ImagePainter::draw(canvas, background, rect, tintColor());
    // A highlighted custom button without its own background image gets a Color::white(0, 0.3)
    // fill in the background image's shape over the image.
    if ((s & controlStateHighlighted) && !own && type_ == Type::custom)
        ImagePainter::drawShape(canvas, background, rect, Color::white(0, 0.3));
    if (pale) canvas.restore();
}

} // namespace ui
