/*
 * Checks drawing pieces of the UI layer against the UiTest fixture's window and clock. Image
 * contexts record their drawing commands. Images load by name from a resources folder at the
 * file's scale. Keyed layer animations end by the clock that advance() moves. Switches and page
 * controls report value changes from taps only. The view inspector collects the texts a user could
 * see.
 */
#include "UiTest.h"

#include "platform/ui/ImageContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewInspector.h"

#include "platform/base/AppFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ui {
namespace {

using testing::UiTest;

class DrawingTest : public UiTest {};

TEST_F(DrawingTest, AnImageContextKeepsItsDrawingSizeAndScale) {
    ImageContext context({10, 4}, false, 0);
    context.canvas().setFillColor(Color::redColor());
    context.canvas().fillRect({0, 0, 10, 4});
    // drawing() lists the recorded commands in call order: the colour set, then the fill carrying
    // its four rectangle arguments.
    auto image = context.image();
    EXPECT_EQ(image->size(), (Size{10, 4}));
    EXPECT_EQ(image->scale(), 2.0) << "scale 0 is the screen's";
    ASSERT_EQ(image->drawing().size(), 2u);
    EXPECT_EQ(image->drawing()[0].color, Color::redColor());
    EXPECT_EQ(image->drawing()[1].args, (std::vector<double>{0, 0, 10, 4}));
}

TEST_F(DrawingTest, NamedImagesComeFromTheResourcesAtTheirScale) {
    const auto folder = base::AppFolders::tmp() / "resources";
    std::filesystem::create_directories(folder / "images");
    // The file holds a PNG header and no image data, so the size the test expects comes from that
    // header, in points at the file's scale.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0,    0,   0,   44,  0,    0,    0,    40,   8, 6, 0, 0};
    std::ofstream(folder / "images" / "back@2x.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);
    // QV_RESOURCES is saved and written back after the two lookups, so the change does not reach
    // later tests.
    const char* previous = std::getenv("QV_RESOURCES");
    const std::string saved = previous ? previous : "";
    setenv("QV_RESOURCES", folder.c_str(), 1);
    auto back = Image::named("back");
    // A name with no file in the folder gives a null image rather than failing.
    auto missing = Image::named("no_such_image");
    setenv("QV_RESOURCES", saved.c_str(), 1);

    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "back");
    EXPECT_EQ(back->size(), (Size{22, 20}));
    EXPECT_EQ(back->scale(), 2.0);
    EXPECT_EQ(missing, nullptr);
}

TEST_F(DrawingTest, KeyframeAnimationsRemovedOnCompletionGoAfterTheirTotalDuration) {
    auto label = std::make_shared<Label>();
    window->addSubview(label);
    // "shake" runs 0.1 s twice and is removed on completion, so it should end at 0.2 s; "stay" has
    // that flag off and must remain after finishing.
    label->layer().addAnimation({"transform.translation.x", {-16, 0, 16, 0}, 0.1, 2, true}, "shake");
    label->layer().addAnimation({"opacity", {0, 1}, 0.1, 1, false}, "stay");
    ASSERT_TRUE(label->layer().animationForKey("shake"));
    // 0.19 s is just short of the 0.2 s total, and the further 0.01 s reaches it exactly.
    advance(0.19);
    EXPECT_TRUE(label->layer().animationForKey("shake"));
    advance(0.01);
    EXPECT_FALSE(label->layer().animationForKey("shake"));
    EXPECT_TRUE(label->layer().animationForKey("stay"));
}

TEST_F(DrawingTest, ReplacingAnAnimationKeepsTheNewOneForItsWholeTime) {
    auto view = std::make_shared<View>();
    view->layer().addAnimation({"x", {0, 1}, 0.1, 1, true}, "k");
    advance(0.05);
    // The same key replaces the first animation at 0.05 s. After 0.06 s more the clock is at 0.11
    // s. That is past where the old one would have ended at 0.1 s, but only 0.06 s into the new
    // one, so it must still be there. Its last value of 2 tells it apart from the old one.
    view->layer().addAnimation({"x", {0, 2}, 0.1, 1, true}, "k");
    advance(0.06);
    ASSERT_TRUE(view->layer().animationForKey("k"));
    EXPECT_EQ(view->layer().animationForKey("k")->values.back(), 2);
}

TEST_F(DrawingTest, SwitchAndPageControlReportUserChangesOnly) {
    auto toggle = std::make_shared<Switch>(Rect{10, 10, 0, 0});
    auto pages = std::make_shared<PageControl>(Rect{0, 100, 200, 20});
    window->addSubview(toggle);
    window->addSubview(pages);
    int toggles = 0, turns = 0;
    toggle->addAction(controlEventValueChanged, [&](Control&) { ++toggles; });
    pages->addAction(controlEventValueChanged, [&](Control&) { ++turns; });

    // A change made in code sends no value-changed event; only taps are counted.
    toggle->setOn(true);
    EXPECT_EQ(toggles, 0);
    InputDriver::tap(*toggle);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggles, 1);

    pages->setNumberOfPages(3);
    // With three pages, page 7 is out of range and is held at the last index, 2.
    pages->setCurrentPage(7);
    EXPECT_EQ(pages->currentPage(), 2);
    // In the 200-wide frame, x 10 lies left of the middle at 100 and x 190 right of it; the test
    // expects them to move back and forward one page.
    InputDriver::tapAt(*pages, {10, 10});
    EXPECT_EQ(pages->currentPage(), 1);
    InputDriver::tapAt(*pages, {190, 10});
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(turns, 2);
}

TEST_F(DrawingTest, VisibleTextsSkipHiddenAndTransparentSubtrees) {
    auto add = [&](const std::string& text, View& parent) {
        auto label = std::make_shared<Label>();
        label->setText(text);
        parent.addSubview(label);
        return label;
    };
    add("shown", *window);
    add("hidden", *window)->setHidden(true);
    auto faded = std::make_shared<View>();
    // Alpha 0 hides the whole subtree, so "inside faded" is skipped even though the label itself
    // is not hidden.
    faded->setAlpha(0);
    window->addSubview(faded);
    add("inside faded", *faded);
    auto field = std::make_shared<TextField>();
    field->setPlaceholder("手机号");
    window->addSubview(field);
    // An empty text field reports its placeholder; once text is set, the text takes its place.
    // Texts come in subview order.
    EXPECT_EQ(ViewInspector::visibleTexts(*window), (std::vector<std::string>{"shown", "手机号"}));
    field->setText("138");
    EXPECT_EQ(ViewInspector::visibleTexts(*window), (std::vector<std::string>{"shown", "138"}));
}

} // namespace
} // namespace ui
