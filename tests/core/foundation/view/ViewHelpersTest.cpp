/*
 * Checks the view helpers: hex and integer colour parsing, frame setters, the shaking hint label,
 * pattern button titles, images filled with a colour, the view controller lookup along the
 * responder chain, and toast and HUD timing. The fixture shows a key window over the main run
 * loop's test clock. advance moves that clock so animations, toasts and HUDs expire without real
 * waiting. TearDown resets the application so no window or toast carries into the next test.
 */
#include "core/foundation/view/ButtonCustom.h"
#include "core/foundation/view/ImageColor.h"
#include "core/foundation/view/LabelShake.h"
#include "core/foundation/view/LayerAnim.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/foundation/view/StringColor.h"
#include "core/foundation/view/ViewFrameUtil.h"
#include "core/foundation/view/ViewViewController.h"

#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewInspector.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using ui::Color;

// The grey that every 555555 form must give, also used for the hint text and the button title.
constexpr Color grey55{0x55 / 255.0, 0x55 / 255.0, 0x55 / 255.0, 1.0};

TEST(StringColor, ReadsSixHexDigitsAfterTrimmingAndPrefixes) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Parsing trims blanks and line breaks, upper-cases the text, then strips 0X and # in that
    // order. Exactly six characters must remain or the result is black, and any pair that is not
    // hex becomes 0.
    const Case cases[] = {
        {"#555555", grey55},
        {"0x555555", grey55},         // a lower-case prefix, upper-cased first
        {" \t555555\n", grey55},       // blanks and line breaks around
        {"0X#555555", grey55},         // both prefixes, in that order
        {"#555", Color::blackColor()}, // too short
        {"#55555", Color::blackColor()},   // five digits remain
        {"#5555555", Color::blackColor()}, // seven digits remain
        {"#44c0ff", {0x44 / 255.0, 0xC0 / 255.0, 1.0, 1.0}},
        {"#GG8000", {0, 0x80 / 255.0, 0, 1.0}}, // a pair that is not hex counts as 0
        {"#5G8000", {0, 0x80 / 255.0, 0, 1.0}},
        {"", Color::blackColor()},
        {"一二三四五六", {0, 0, 0, 1.0}}, // six characters, none of them hex
    };
    for (const Case& c : cases) EXPECT_EQ(StringColor::qv_colorWithHexString(c.text), c.expected) << c.text;
}

TEST(StringColor, TakesTheAlphaGivenOrFromAFourthPair) {
    // An explicit alpha replaces the 1.0. The alpha variant reads the fourth pair as alpha, so
    // 0x80 gives 128/255, still accepts six digits, and gives black for seven.
    EXPECT_EQ(StringColor::qv_colorWithHexString("#555555", 0.3), grey55.withAlpha(0.3));
    EXPECT_EQ(StringColor::qv_colorWithHexStringAndAlpha("#FF000080"), (Color{1, 0, 0, 128 / 255.0}));
    EXPECT_EQ(StringColor::qv_colorWithHexStringAndAlpha("#555555"), grey55);
    EXPECT_EQ(StringColor::qv_colorWithHexStringAndAlpha("#5555555"), Color::blackColor());
}

TEST(QVColor, ComponentsFromIntegers) {
    // QVColorFromHex reads only the low 24 bits as red, green and blue. QVColorFromRGB divides by
    // 255 and clamps above, so 300 becomes 1.0.
    EXPECT_EQ(QVColorFromHex(0xFF8000), (Color{1.0, 128 / 255.0, 0, 1.0}));
    EXPECT_EQ(QVColorFromHex(0xAB000000), (Color{0, 0, 0, 1.0})) << "bits above the colour are ignored";
    EXPECT_EQ(QVColorFromRGB(51, 48, 146), (Color{51 / 255.0, 48 / 255.0, 146 / 255.0, 1.0}));
    EXPECT_EQ(QVColorFromRGB(300, 0, 255), (Color{1.0, 0, 1.0, 1.0}));
}

class ViewHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::RunLoop::main().useTestClock();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override { ui::Application::shared().resetForTesting(); }
    // Converts seconds to the run loop's Duration and moves the test clock, firing whatever falls
    // due by then.
    static void advance(double seconds) {
        base::RunLoop::main().advance(
            std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(seconds)));
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(ViewHelpersTest, FrameSettersKeepTheOtherComponents) {
    struct Case {
        const char* name;
        void (*set)(ui::View&);
        ui::Rect expected;
    };
    // Every setter starts from frame 10, 20, 100, 50. The centre setters move the origin by half
    // the size, so centerX 0 gives x -50 and centerY 0 gives y -25.
    const Case cases[] = {
        {"x", [](ui::View& v) { ViewFrameUtil::setX(v, 5); }, {5, 20, 100, 50}},
        {"y", [](ui::View& v) { ViewFrameUtil::setY(v, 5); }, {10, 5, 100, 50}},
        {"centerX", [](ui::View& v) { ViewFrameUtil::setCenterX(v, 0); }, {-50, 20, 100, 50}},
        {"centerY", [](ui::View& v) { ViewFrameUtil::setCenterY(v, 0); }, {10, -25, 100, 50}},
        {"width", [](ui::View& v) { ViewFrameUtil::setWidth(v, 30); }, {10, 20, 30, 50}},
        {"height", [](ui::View& v) { ViewFrameUtil::setHeight(v, 30); }, {10, 20, 100, 30}},
        {"size", [](ui::View& v) { ViewFrameUtil::setSize(v, {1, 2}); }, {10, 20, 1, 2}},
    };
    for (const Case& c : cases) {
        auto view = std::make_shared<ui::View>(ui::Rect{10, 20, 100, 50});
        c.set(*view);
        EXPECT_EQ(view->frame(), c.expected) << c.name;
    }
    auto view = std::make_shared<ui::View>(ui::Rect{10, 20, 100, 50});
    EXPECT_EQ(ViewFrameUtil::x(*view), 10);
    // centerY is 20 + 50/2 = 45.
    EXPECT_EQ(ViewFrameUtil::centerY(*view), 45);
    EXPECT_EQ(ViewFrameUtil::size(*view), (ui::Size{100, 50}));
}

TEST_F(ViewHelpersTest, ShakeTextIsRedAndShakesOnceOver) {
    auto label = std::make_shared<ui::Label>();
    window->addSubview(label);
    LabelShake::setShakeText(*label, "两次绘制不一致");
    EXPECT_EQ(label->text(), "两次绘制不一致");
    EXPECT_EQ(label->textColor(), (Color{254 / 255.0, 82 / 255.0, 92 / 255.0, 1.0}));
    const ui::KeyframeAnimation* shake = label->layer().animationForKey("shake");
    ASSERT_TRUE(shake);
    // The whole animation is compared at once: key path, the eight x offsets and its timing
    // fields. After 0.2 s on the test clock it must be gone.
    EXPECT_EQ(*shake, (ui::KeyframeAnimation{"transform.translation.x", {-16, 0, 16, 0, -16, 0, 16, 0}, 0.1, 2, true}));
    advance(0.2);
    EXPECT_FALSE(label->layer().animationForKey("shake")) << "removed on completion";

    LabelShake::setPatternLockHintText(*label, "请绘制解锁图案");
    // The hint text switches the label to the 555555 grey.
    EXPECT_EQ(label->textColor(), grey55);
    EXPECT_EQ(label->text(), "请绘制解锁图案");
}

TEST_F(ViewHelpersTest, PatternButtonTitlesPerState) {
    auto button = ButtonCustom::qv_createPatternButton("重新绘制");
    EXPECT_EQ(button->buttonType(), ui::Button::Type::custom);
    // The normal title is one grey 18-point run. The highlighted title carries only the blue
    // colour and no font, and the selected state reuses the normal title object.
    const auto normal = button->attributedTitleForState(ui::controlStateNormal);
    ASSERT_TRUE(normal);
    ASSERT_EQ(normal->runs().size(), 1u);
    EXPECT_EQ(normal->runs()[0].text, "重新绘制");
    EXPECT_EQ(normal->runs()[0].color, grey55);
    EXPECT_EQ(normal->runs()[0].font, ui::Font::system(18));
    const auto pressed = button->attributedTitleForState(ui::controlStateHighlighted);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->runs()[0].color, (Color{0x44 / 255.0, 0xC0 / 255.0, 1.0, 1.0}));
    EXPECT_EQ(pressed->runs()[0].font, std::nullopt) << "styled only with the colour";
    EXPECT_EQ(button->attributedTitleForState(ui::controlStateSelected), normal);
}

TEST_F(ViewHelpersTest, ImagesFromAColourAndScaled) {
    // The image is drawn at scale 2 and is not opaque, as a fill colour followed by a rectangle
    // covering the whole size.
    auto image = ImageColor::qv_createImageWithColor(QVColorFromHex(0xD8D8D8), {375, 0.5});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size{375, 0.5}));
    EXPECT_EQ(image->scale(), 2.0);
    EXPECT_FALSE(image->isOpaque());
    ASSERT_EQ(image->drawing().size(), 2u);
    EXPECT_EQ(image->drawing()[0].color, QVColorFromHex(0xD8D8D8));
    EXPECT_EQ(image->drawing()[1].args, (std::vector<double>{0, 0, 375, 0.5}));

    // Scaling by 0.5 halves the size, 375 to 187.5 and 0.5 to 0.25, at scale 1, by drawing the
    // source image. A null image, a zero factor or a zero width gives nullptr.
    auto scaled = ImageColor::qv_scaleToSize(image, 0.5);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), (ui::Size{187.5, 0.25}));
    EXPECT_EQ(scaled->scale(), 1.0);
    EXPECT_EQ(scaled->drawing()[0].image, image);

    EXPECT_EQ(ImageColor::qv_scaleToSize(nullptr, 0.5), nullptr);
    EXPECT_EQ(ImageColor::qv_scaleToSize(image, 0), nullptr);
    EXPECT_EQ(ImageColor::qv_createImageWithColor(Color::whiteColor(), {0, 49}), nullptr);
}

// Stands in for a controller: it reports itself as a view controller and hands the chain on to a
// weakly held next responder.
class FakeController : public ui::Responder {
public:
    std::shared_ptr<ui::Responder> nextResponder() const override { return next.lock(); }
    bool isViewController() const override { return true; }
    std::weak_ptr<ui::Responder> next;
};

// The lookup follows next responders and returns the first one that reports itself a view
// controller. Before a controller is set, the chain ends without one, and the window above the
// controller never finds it.
TEST_F(ViewHelpersTest, TheViewControllerIsFoundUpTheChain) {
    auto root = std::make_shared<ui::View>();
    auto inner = std::make_shared<ui::View>();
    root->addSubview(inner);
    window->addSubview(root);
    EXPECT_EQ(ViewViewController::qv_viewController(*inner), nullptr);

    auto controller = std::make_shared<FakeController>();
    controller->next = window;
    root->setViewController(controller);
    EXPECT_EQ(ViewViewController::qv_viewController(*inner), controller);
    EXPECT_EQ(ViewViewController::qv_viewController(*root), controller) << "its own controller is its next responder";
    EXPECT_EQ(ViewViewController::qv_viewController(*window), nullptr);
}

TEST_F(ViewHelpersTest, TheToastShowsInTheMiddleOfTheKeyWindowFor125Seconds) {
    QVToast::show("网络错误，请检查您的网络连接！");
    auto toast = ui::Toast::current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->window(), window.get());
    // The centre 187.5, 333.5 is half of each side of the key window.
    EXPECT_EQ(toast->center(), (ui::Point{187.5, 333.5}));
    // The toast is still current at 1.249 s and gone once the clock reaches 1.25 s.
    advance(1.249);
    EXPECT_EQ(ui::ViewInspector::currentToast(), "网络错误，请检查您的网络连接！");
    advance(0.001);
    EXPECT_EQ(ui::ViewInspector::currentToast(), std::nullopt);
}

TEST_F(ViewHelpersTest, TheHudMessageShowsForTwoSecondsThenLeaves) {
    // The message appears as a text-mode ProgressHud on the key window with a 13-point label.
    // After 2 s it is no longer current, and it leaves its superview only once the fade duration
    // has passed.
    QVToast().showAlertViewWithMessage("提示");
    auto hud = ui::ViewInspector::currentHud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->superview(), window.get());
    EXPECT_EQ(hud->mode(), ui::ProgressHud::Mode::text);
    EXPECT_EQ(hud->detailsLabelText(), "提示");
    EXPECT_EQ(hud->labelFont(), ui::Font::system(13));
    advance(2.0);
    EXPECT_EQ(ui::ViewInspector::currentHud(), nullptr);
    advance(ui::ProgressHud::fadeDuration);
    EXPECT_EQ(hud->superview(), nullptr);
}

} // namespace
