#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>

namespace ui {

enum class ContentMode {
    scaleToFill, scaleAspectFit, scaleAspectFill, redraw, center,
    top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight
};

// Shows an image (or its highlighted image while highlighted), placed in
// the bounds by the content mode; a template image is drawn in the tint
// colour. Takes no touches unless told to.
class ImageView : public View {
public:
    ImageView() : ImageView(Rect{}) {}
    explicit ImageView(const Rect& frame);
    // Sized to the image.
    explicit ImageView(ImagePtr image);
    // A load still pending is given up.
    ~ImageView() override;

    const ImagePtr& image() const { return image_; }
    // Setting or clearing the image first cancels a pending load.
    void setImage(ImagePtr image);
    // A load that is to set the image later (an image loader's): `cancel`
    // runs when the image is set or cleared before it, when another pending
    // load replaces it and when the view goes, so the view never shows what
    // was loading for its earlier use and nothing loads for a view that is
    // gone. The loader ends it before it sets the image it loaded.
    void setPendingLoad(std::function<void()> cancel);
    void endPendingLoad() { pendingLoad_ = nullptr; }
    bool hasPendingLoad() const { return static_cast<bool>(pendingLoad_); }
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // What is shown now.
    ImagePtr currentImage() const { return highlighted_ && highlightedImage_ ? highlightedImage_ : image_; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // Where the image is drawn in bounds of that size.
    Rect imageRect(const Rect& bounds) const;
    // Images of automatic rendering mode drawn as templates (system buttons, bars).
    void setAutomaticImagesAreTemplates(bool templates);
    // The pressed look: the image darkened.
    void setDarkened(bool darkened);

    Size sizeThatFits(Size size) const override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    void giveUpPendingLoad();

    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    bool automaticIsTemplate_ = false;
    bool darkened_ = false;
    std::function<void()> pendingLoad_;
};

} // namespace ui
