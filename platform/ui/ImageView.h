#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center };

// Shows an image (or its highlighted image while highlighted). Takes no
// touches unless told to.
class ImageView : public View {
public:
    ImageView() : ImageView(Rect{}) {}
    explicit ImageView(const Rect& frame);
    // Sized to the image.
    explicit ImageView(ImagePtr image);

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // What is shown now.
    ImagePtr currentImage() const { return highlighted_ && highlightedImage_ ? highlightedImage_ : image_; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }

    Size sizeThatFits(Size size) const override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    ContentMode contentMode_ = ContentMode::scaleToFill;
};

} // namespace ui
