/*
 * Tests what buttons and image views draw, by painting them onto a RecordingCanvas and comparing
 * its ops as described strings. content runs a full composite but keeps only the alpha, image and
 * text ops, so backgrounds and other ops do not change its checks; the other cases draw a single
 * view straight onto the canvas. The cases cover each button state's look, system button tinting,
 * where each content mode places an image, tints inherited by template images, and resizable
 * images drawn in nine parts.
 */
#include "PaintTestSupport.h"
#include "UiTest.h"

#include "platform/ui/Button.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/ImageView.h"

#include <gmock/gmock.h>

namespace ui {
namespace {

using testing::describe;
using ::testing::ElementsAre;

// What standard views draw of themselves, on the recording canvas.
class ViewPaintTest : public testing::UiTest {
protected:
    // The drawing calls that carry content (images, texts) and the alpha
    // changes, in order.
    static std::vector<std::string> content(View& view) {
        // Layout first, so the views inside, such as a button's title and image, have their frames
        // before painting.
        view.layoutIfNeeded();
        RecordingCanvas canvas;
        Compositor::paint(view, canvas);
        std::vector<std::string> out;
        for (const std::string& line : describe(canvas.ops()))
            if (line.starts_with("alpha") || line.starts_with("image") || line.starts_with("text")) out.push_back(line);
        return out;
    }
};

TEST_F(ViewPaintTest, AButtonDrawsTheLookOfEachState) {
    auto button = std::make_shared<Button>(Rect{0, 0, 100, 40});
    button->setBackgroundImage(Image::fromData({}, {10, 10}), controlStateNormal);
    button->setImage(Image::fromData({}, {20, 20}), controlStateNormal);
    button->setTitle("确定", controlStateNormal);
    button->setTitleColor(Color::grayColor(), controlStateHighlighted);

    // The normal state draws the background over the full 100x40, the image at its own 20x20, and
    // the title in white.
    EXPECT_THAT(content(*button), ElementsAre("image 0 0 100 40", "image 0 0 20 20", "text 0 0 30 18 rgba 1 1 1 1 '确定'"));

    button->setHighlighted(true); // darkened images, the pressed title colour
    // Highlighted draws each image again as a part tinted black over itself, and the title in the
    // grey set for that state.
    EXPECT_THAT(content(*button),
                ElementsAre("image 0 0 100 40", "imagePart 0 0 100 40 0 0 10 10 tint 0 0 0", "image 0 0 20 20",
                            "imagePart 0 0 20 20 0 0 20 20 tint 0 0 0", "text 0 0 30 18 rgba 0.5 0.5 0.5 1 '确定'"));

    button->setHighlighted(false);
    button->setEnabled(false); // pale images
    // Disabled with no disabled images: each normal image is drawn at alpha 0.5, while the title
    // keeps its normal colour.
    EXPECT_THAT(content(*button), ElementsAre("alpha 0.5", "image 0 0 100 40", "alpha 0.5", "image 0 0 20 20",
                                              "text 0 0 30 18 rgba 1 1 1 1 '确定'"));

    // A state with an image of its own shows it as it is.
    button->setImage(Image::fromData({}, {20, 20}), controlStateDisabled);
    // The image now belongs to the disabled state, so it is drawn without fading; only the
    // borrowed background still is.
    EXPECT_THAT(content(*button), ElementsAre("alpha 0.5", "image 0 0 100 40", "image 0 0 20 20",
                                              "text 0 0 30 18 rgba 1 1 1 1 '确定'"));
}

TEST_F(ViewPaintTest, SystemButtonsTintTheirImagesAndFadeWhilePressed) {
    auto button = std::make_shared<Button>(Rect{0, 0, 20, 20}, Button::Type::system);
    button->setTintColor(Color::redColor());
    button->setImage(Image::fromData({}, {20, 20}), controlStateNormal);
    // A system button draws its image as a part tinted with its red tint colour.
    EXPECT_THAT(content(*button), ElementsAre("imagePart 0 0 20 20 0 0 20 20 tint 1 0 0"));
    button->setHighlighted(true);
    // While pressed the tinted image is drawn at alpha 0.2.
    EXPECT_THAT(content(*button), ElementsAre("alpha 0.2", "imagePart 0 0 20 20 0 0 20 20 tint 1 0 0"));
    button->setHighlighted(false);
    button->setImage(Image::fromData({}, {20, 20})->withRenderingMode(Image::RenderingMode::alwaysOriginal),
                     controlStateNormal);
    // An always-original image skips the tint and is drawn as it is.
    EXPECT_THAT(content(*button), ElementsAre("image 0 0 20 20"));
}

TEST_F(ViewPaintTest, ImageViewsPlaceTheImageByContentMode) {
    struct Case {
        ContentMode mode;
        const char* drawn;
    };
    // For the 20x10 image in a 40x40 view: aspect fit scales by 2 to 40x20 and centres it at y 10;
    // aspect fill scales by 4 to 80x40 and centres it at x -20; centre places it at (40-20)/2 = 10
    // and (40-10)/2 = 15; the edge modes keep 20x10 and pin it to their sides.
    const Case cases[] = {
        {ContentMode::scaleToFill, "image 0 0 40 40"},   {ContentMode::redraw, "image 0 0 40 40"},
        {ContentMode::scaleAspectFit, "image 0 10 40 20"}, {ContentMode::scaleAspectFill, "image -20 0 80 40"},
        {ContentMode::center, "image 10 15 20 10"},      {ContentMode::top, "image 10 0 20 10"},
        {ContentMode::bottom, "image 10 30 20 10"},      {ContentMode::left, "image 0 15 20 10"},
        {ContentMode::right, "image 20 15 20 10"},       {ContentMode::topLeft, "image 0 0 20 10"},
        {ContentMode::topRight, "image 20 0 20 10"},     {ContentMode::bottomLeft, "image 0 30 20 10"},
        {ContentMode::bottomRight, "image 20 30 20 10"},
    };
    for (const Case& c : cases) {
        ImageView view(Rect{0, 0, 40, 40});
        view.setImage(Image::fromData({}, {20, 10}));
        view.setContentMode(c.mode);
        RecordingCanvas canvas;
        view.draw(canvas, view.bounds());
        EXPECT_THAT(describe(canvas.ops()), ElementsAre(c.drawn)) << static_cast<int>(c.mode);
    }
}

TEST_F(ViewPaintTest, TemplateImagesTakeTheNearestTintAndResizableImagesDrawInNineParts) {
    // The icon has no tint of its own, so it takes the nearest one set above it: first the
    // window's red, then the group's green once that is set.
    window->setTintColor(Color::redColor());
    auto group = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto icon = std::make_shared<ImageView>(Image::fromData({}, {10, 10})->withRenderingMode(Image::RenderingMode::alwaysTemplate));
    group->addSubview(icon);
    window->addSubview(group);
    EXPECT_THAT(content(*icon), ElementsAre("imagePart 0 0 10 10 0 0 10 10 tint 1 0 0"));
    group->setTintColor(Color::rgba(0, 1, 0));
    EXPECT_THAT(content(*icon), ElementsAre("imagePart 0 0 10 10 0 0 10 10 tint 0 1 0"));

    ImageView bubble(Rect{0, 0, 100, 40});
    // With 10-point caps on a 30x30 image in a 100x40 view, the corners stay 10x10, the edges
    // stretch to 80 wide or 20 high, and the image's middle 10x10 fills 80x20, drawn row by row
    // from the top.
    bubble.setImage(Image::fromData({}, {30, 30})->resizable({10, 10, 10, 10}));
    RecordingCanvas canvas;
    bubble.draw(canvas, bubble.bounds());
    EXPECT_THAT(describe(canvas.ops()),
                ElementsAre("imagePart 0 0 10 10 0 0 10 10", "imagePart 10 0 80 10 10 0 10 10", "imagePart 90 0 10 10 20 0 10 10",
                            "imagePart 0 10 10 20 0 10 10 10", "imagePart 10 10 80 20 10 10 10 10", "imagePart 90 10 10 20 20 10 10 10",
                            "imagePart 0 30 10 10 0 20 10 10", "imagePart 10 30 80 10 10 20 10 10", "imagePart 90 30 10 10 20 20 10 10"));
}

} // namespace
} // namespace ui
