/*
 * Paints navigation bars, tab bars, back buttons, refresh status views, pickers, alerts and action
 * sheets through the Compositor into a RecordingCanvas, then checks the recorded drawing ops. The
 * fixture's paint lays the view out first and returns the ops; imageTints pulls out the tint of
 * each image op in draw order. Some checks scan the raw ops, for example a fill colour followed by
 * the rect it fills. Others compare text lines made by describe from PaintTestSupport, built with
 * the same spacing and half-point widths the painter uses.
 */
#include "PaintTestSupport.h"
#include "UiTest.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/RefreshStatusView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

namespace ui::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// The bars, wheels and panels around screens, as the paint walk draws them.
class ChromePaintTest : public UiTest {
protected:
    // layoutIfNeeded runs before painting, so frame and item changes made just before the call are
    // reflected in the recorded ops.
    static Drawing paint(View& view) {
        view.layoutIfNeeded();
        RecordingCanvas canvas;
        Compositor::paint(view, canvas);
        return canvas.ops();
    }
    // The tint of every image drawn (none for one drawn in its own colours).
    static std::vector<std::optional<Color>> imageTints(const Drawing& ops) {
        std::vector<std::optional<Color>> tints;
        for (const CanvasOp& op : ops)
            if (op.kind == CanvasOp::Kind::image || op.kind == CanvasOp::Kind::imagePart) tints.push_back(op.tint);
        return tints;
    }
};

TEST_F(ChromePaintTest, ABarRightUnderTheStatusBarFillsItWithItsColour) {
    // The scan below matches this exact colour to find the bar's own fill among its ops.
    const Color purple = Color::rgba(0.2, 0.19, 0.57);
    auto bar = std::make_shared<NavigationBar>();
    bar->setBarTintColor(purple);
    window->addSubview(bar);
    struct Case {
        double top;
        std::optional<Rect> above; // the fill above the bar, in its coordinates
    } cases[] = {
        {NavigationController::statusBarHeight, Rect{0, -20, 320, 20}},
        {12, Rect{0, -12, 320, 12}}, // sliding in: up to the window's top
        {0, std::nullopt},           // no status bar above it
        {64, std::nullopt},          // lower down the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        // Only the top changes between cases; width and height stay fixed.
        bar->setFrame({0, c.top, 320, NavigationBar::height});
        std::optional<Rect> above;
        const Drawing ops = paint(*bar);
        // Looks for a purple fillColor immediately followed by a fillRect with negative y, meaning
        // it is drawn above the bar's own origin. The last such pair wins, and if there is none,
        // `above` stays empty.
        for (std::size_t i = 0; i + 1 < ops.size(); ++i)
            if (ops[i].kind == CanvasOp::Kind::fillColor && ops[i].color == purple &&
                ops[i + 1].kind == CanvasOp::Kind::fillRect && ops[i + 1].args[1] < 0) {
                const auto& a = ops[i + 1].args;
                above = Rect{a[0], a[1], a[2], a[3]};
            }
        EXPECT_EQ(above, c.above);
    }
}

TEST_F(ChromePaintTest, TabsStackImageOverTitleAndTintTheirImagesByState) {
    const ImagePtr icon = Image::fromData({}, {30, 30});
    TabBarItem home, invest;
    home.setTitle("首页");
    home.setImage(icon);
    invest.setTitle("投资");
    invest.setImage(icon);
    // Only invest has a selected image, marked alwaysOriginal. So only when invest is selected
    // does one of the images draw without a tint.
    invest.setSelectedImage(icon->withRenderingMode(Image::RenderingMode::alwaysOriginal));
    auto bar = std::make_shared<TabBar>();
    bar->setFrame({0, 0, 320, TabBar::height});
    window->addSubview(bar);
    bar->setItems({&home, &invest});

    struct Case {
        std::size_t selected;
        std::vector<std::optional<Color>> tints; // home, invest
    } cases[] = {
        {0, {Color::tintColor(), Color::grayColor()}},
        {1, {Color::grayColor(), std::nullopt}}, // the selected image keeps its colours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        bar->setSelectedIndex(c.selected);
        EXPECT_EQ(imageTints(paint(*bar)), c.tints);
        // In every tab button, the image must end at or above the title's top, and both must be
        // centred horizontally on the button.
        for (const auto& button : bar->buttons()) {
            const Rect image = button->imageView()->frame(), title = button->titleLabel()->frame();
            EXPECT_LE(image.maxY(), title.minY());
            EXPECT_EQ(image.midX(), button->bounds().midX());
            EXPECT_EQ(title.midX(), button->bounds().midX());
        }
    }
}

TEST_F(ChromePaintTest, TabBarDrawsItsImagesHairlineAndRoundBadges) {
    TabBarItem account;
    account.setTitle("我的");
    account.setBadgeValue("3");
    auto bar = std::make_shared<TabBar>();
    bar->setFrame({0, 0, 320, TabBar::height});
    window->addSubview(bar);
    bar->setItems({&account});

    const auto lines = describe(paint(*bar));
    EXPECT_THAT(lines, Contains("fillRect 0 0 320 0.5")) << "the hairline along the top";
    // The badge is found by its fill colour, pure red, as a described line. The op right after it
    // must be the rounded rect that colour fills, and the last argument of that line must be 9.
    const auto red = std::find(lines.begin(), lines.end(), "fillColor rgba 1 0 0 1");
    // Both the red fill and an op after it must exist before red + 1 is dereferenced below.
    ASSERT_TRUE(red != lines.end() && red + 1 != lines.end());
    EXPECT_TRUE((red + 1)->starts_with("roundedRect") && (red + 1)->ends_with(" 9")) << *(red + 1)
        << "the badge is a pill";

    // With a background image and a 2-point-tall shadow image set, the background covers the whole
    // bar and the shadow sits at y -2. The top hairline must then no longer be drawn, as checked
    // below.
    bar->setBackgroundImage(Image::fromData({}, {4, 4}));
    bar->setShadowImage(Image::fromData({}, {4, 2}));
    EXPECT_THAT(describe(paint(*bar), CanvasOp::Kind::image), ElementsAre("image 0 0 320 49", "image 0 -2 320 2"))
        << "the background image, then the shadow image just above the bar";
    EXPECT_THAT(describe(paint(*bar), CanvasOp::Kind::fillRect), ::testing::Not(Contains("fillRect 0 0 320 0.5")));
}

TEST_F(ChromePaintTest, TheBackButtonShowsAChevronInTheBarsTint) {
    auto first = std::make_shared<ViewController>();
    first->navigationItem().setTitle("首页");
    auto second = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(first);
    window->setRootViewController(navigation);
    // Pushing a second screen makes the bar show a back button for the first screen, which carries
    // the first screen's title.
    navigation->pushViewController(second, false);
    auto bar = navigation->navigationBar();
    // The tint is set on the bar after the push, and the back button's chevron is expected to draw
    // in it.
    bar->setTintColor(Color::redColor());

    const auto back = bar->backButton();
    ASSERT_TRUE(back);
    EXPECT_EQ(imageTints(paint(*back)), (std::vector<std::optional<Color>>{Color::redColor()}));
    // The only text the back button draws is the previous screen's title.
    EXPECT_THAT(describe(paint(*back), CanvasOp::Kind::text), ElementsAre(::testing::HasSubstr("'首页'")));
    // The +1 allows up to one point of overlap between the chevron's right edge and the title's
    // left edge.
    EXPECT_LT(back->imageView()->frame().maxX(), back->titleLabel()->frame().minX() + 1) << "chevron, then title";
    std::ostringstream hairline;
    // The expected line uses the bar's actual width. A half-point line at y 43.5 ends at y 44.
    hairline << "fillRect 0 43.5 " << bar->bounds().size.width << " 0.5";
    EXPECT_THAT(describe(paint(*bar), CanvasOp::Kind::fillRect), Contains(hairline.str()))
        << "the hairline along the bottom";

    // A back item's own image takes the chevron's place.
    auto backItem = std::make_shared<BarButtonItem>(
        Image::fromData({}, {12, 20})->withRenderingMode(Image::RenderingMode::alwaysOriginal),
        BarButtonItem::Style::plain, BarButtonItem::Action{});
    first->navigationItem().setBackBarButtonItem(backItem);
    // After the back item is set on the first screen, the second screen is popped and pushed
    // again. The back button is then expected to draw only the item's own 12x20 image, with no
    // chevron.
    navigation->popViewController(false);
    navigation->pushViewController(second, false);
    EXPECT_THAT(describe(paint(*bar->backButton()), CanvasOp::Kind::image), ElementsAre("image 0 0 12 20"));
}

TEST_F(ChromePaintTest, ARefreshStatusShowsAnArrowTheWayToPullOrASpinner) {
    auto status = std::make_shared<RefreshStatusView>();
    status->setFrame({0, 0, 320, 54});
    status->setText("下拉可以刷新");
    window->addSubview(status);
    struct Case {
        RefreshStatusView::Arrow arrow;
        bool refreshing;
        int tipSide; // +1: the arrow's tip below the middle, -1 above, 0: no arrow
    } cases[] = {{RefreshStatusView::Arrow::down, false, 1},
                 {RefreshStatusView::Arrow::up, false, -1},
                 {RefreshStatusView::Arrow::up, true, 0}};
    for (const Case& c : cases) {
        // The trace label packs both fields into one number: the arrow's value times ten, plus 1
        // when refreshing.
        SCOPED_TRACE(static_cast<int>(c.arrow) * 10 + c.refreshing);
        status->setArrow(c.arrow);
        status->setRefreshing(c.refreshing);
        status->layoutIfNeeded();
        RecordingCanvas own;
        // draw is called directly on a separate canvas, apart from the compositor walk below, so
        // these ops are the status view's own drawing.
        status->draw(own, status->bounds());
        const Drawing lines = [&] {
            Drawing some;
            for (const CanvasOp& op : own.ops())
                if (op.kind == CanvasOp::Kind::lineTo) some.push_back(op);
            return some;
        }();
        if (c.tipSide == 0) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_FALSE(lines.empty());
            // The first lineTo's y is compared with 27, half of the 54-point frame height. A y
            // below the middle counts as +1 and one above it as -1.
            EXPECT_EQ(lines[0].args[1] > 27 ? 1 : -1, c.tipSide);
            // The arrow's first point must be more than 30 points left of the label's centre.
            EXPECT_LT(lines[0].args[0], status->label()->frame().midX() - 30) << "left of the text";
        }
        RecordingCanvas walk;
        EXPECT_EQ(Compositor::paint(*status, walk), c.refreshing) << "a spinner keeps the screen painting";
        // The spinner must be hidden exactly when not refreshing.
        EXPECT_EQ(status->spinner()->isHidden(), !c.refreshing);
    }
}

// A single component of five rows titled "row 0" to "row 4", serving as both the picker's data
// source and its delegate.
class Wheel : public PickerViewDataSource, public PickerViewDelegate {
public:
    std::size_t numberOfComponents(PickerView&) override { return 1; }
    std::size_t numberOfRows(PickerView&, std::size_t) override { return 5; }
    std::optional<std::string> titleForRow(PickerView&, std::size_t row, std::size_t) override {
        return "row " + std::to_string(row);
    }
};

TEST_F(ChromePaintTest, APickerDrawsLinesAroundTheChosenRowAndItsNeighboursPaler) {
    auto wheel = std::make_shared<Wheel>();
    auto picker = std::make_shared<PickerView>();
    picker->setDataSource(wheel);
    picker->setDelegate(wheel);
    window->addSubview(picker);
    // Row 1 is chosen while the picker has no frame, so the layout after setFrame must still
    // centre on that row.
    picker->selectRow(1, 0, false);
    picker->setFrame({0, 0, 320, 160}); // sized after its rows were chosen

    const Drawing ops = paint(*picker);
    // The two half-point lines at y 64 and 95.5 bound the 32-point band from 64 to 96, centred in
    // the 160-point picker: (160 - 32) / 2 = 64.
    EXPECT_THAT(describe(ops, CanvasOp::Kind::fillRect), ElementsAre("fillRect 0 64 320 0.5", "fillRect 0 95.5 320 0.5"));
    std::vector<std::string> texts;
    for (const CanvasOp& op : ops)
        if (op.kind == CanvasOp::Kind::text) texts.push_back(op.text + (op.color.alpha < 1 ? " pale" : ""));
    // Above and below the chosen row, then the next one below (nothing is
    // above row 0); the chosen row is its label's.
    EXPECT_THAT(texts, ElementsAre("row 0 pale", "row 2 pale", "row 3 pale", "row 1"));
    // Only the chosen row has a label subview; the neighbouring rows show up above as painted
    // text.
    ASSERT_EQ(picker->subviews().size(), 1u);
    EXPECT_EQ(picker->subviews()[0]->frame(), (Rect{0, 64, 320, 32})) << "the chosen row's label between the lines";
}

TEST_F(ChromePaintTest, AlertAndSheetButtonsArePartedByHairlines) {
    using Make = std::function<std::shared_ptr<AlertView>()>;
    // An empty weak pointer, so none of the alerts has a delegate.
    const std::weak_ptr<AlertViewDelegate> nobody;
    struct Case {
        const char* name;
        Make make;
        bool sideBySide;
    } cases[] = {
        {"two buttons", [&] { return std::make_shared<AlertView>("提示", "确认退出？", nobody, "取消", std::vector<std::string>{"确定"}); }, true},
        {"three buttons", [&] { return std::make_shared<AlertView>("提示", "确认退出？", nobody, "取消", std::vector<std::string>{"拍照", "相册"}); }, false},
        {"sheet", [&] { return std::make_shared<ActionSheet>(std::nullopt, nobody, "取消", std::nullopt, std::vector<std::string>{"拍照", "相册"}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = c.make();
        alert->show();
        const auto fills = describe(paint(*alert), CanvasOp::Kind::fillRect);
        for (std::int64_t i = 0; i < alert->numberOfButtons(); ++i) {
            const Rect f = alert->buttonAtIndex(i)->frame();
            std::ostringstream top;
            // The expected top hairline starts at the button's own x and y and spans its width.
            top << "fillRect " << f.minX() << ' ' << f.minY() << ' ' << f.size.width << " 0.5";
            // A button at the panel's top edge has nothing above it to part from.
            EXPECT_EQ(std::count(fills.begin(), fills.end(), top.str()), f.minY() > 0 ? 1 : 0) << i;
        }
        const Rect second = alert->buttonAtIndex(1)->frame();
        std::ostringstream between;
        // The second button's left edge gets a vertical half-point line only when the buttons are
        // side by side.
        between << "fillRect " << second.minX() << ' ' << second.minY() << " 0.5 " << second.size.height;
        EXPECT_EQ(std::count(fills.begin(), fills.end(), between.str()), c.sideBySide ? 1 : 0);
        // Called after every case, so each following case makes and shows its alert from the same
        // reset alert state.
        AlertView::resetForTesting();
    }
}

} // namespace
} // namespace ui::testing
