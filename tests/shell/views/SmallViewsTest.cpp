/*
 * Checks small shell views one at a time against the kit's recording canvas, input driver and nib
 * registry. It covers the loading view's arc, label and border for each type and progress, and the
 * progress bar's animated fill, including a value given before the bar has a width. It also covers
 * the title view's arrow flip and its tap lockout, the colour button's background per index, the
 * keyboard's nib loading, and the web view taking its content's height. The fixture tests share
 * ViewsTest's fresh key window and test clock, and `advance` moves that clock on so animations
 * end; the plain TEST cases build their views with no window.
 */
#include "ViewsTest.h"

#include "shell/views/QVColorDefinedButton.h"
#include "shell/views/QVDynamicWebView.h"
#include "shell/views/QVInvestKeyboard.h"
#include "shell/views/QVLoadingView.h"
#include "shell/views/QVProgressBar.h"
#include "shell/views/QVTitleView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/ScrollView.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Kind = ui::CanvasOp::Kind;
// Arc angles below are compared exactly with EXPECT_EQ against the recorded arguments, not within
// a tolerance.
constexpr double pi = std::numbers::pi;

// Returns copies of the ops of one kind in recording order, so `[0]` is the first of that kind and
// `back()` the last; it is empty when no op matches.
std::vector<ui::CanvasOp> opsOf(const ui::Drawing& drawing, Kind kind) {
    std::vector<ui::CanvasOp> found;
    for (const auto& op : drawing)
        if (op.kind == kind) found.push_back(op);
    return found;
}

class LoadingViewTest : public ViewsTest {};

TEST_F(LoadingViewTest, DrawsARingOrAPieThatGrowsWithTheProgress) {
    struct Case {
        std::int32_t type;
        double progress;
        std::optional<std::string> text; // none: hidden
    };
    // The label keeps one decimal except at exactly 1.0: 0.256 shows "25.6%" and 0.9999 shows
    // "100.0%", while 1.0 shows "100%". The whole-number form follows the progress being exactly
    // 1, not the rounded text.
    const Case cases[] = {
        {QVLoadingView::ringWithText, 0, "0.0%"},   {QVLoadingView::ringWithText, 0.5, "50.0%"},
        {QVLoadingView::ringWithText, 1.0, "100%"}, {QVLoadingView::ringWithText, 0.256, "25.6%"},
        {QVLoadingView::ringWithText, 0.9999, "100.0%"},
        {QVLoadingView::ring, 0, std::nullopt},     {QVLoadingView::ring, 0.5, std::nullopt},
        {QVLoadingView::ring, 1.0, std::nullopt},   {QVLoadingView::pie, 0, std::nullopt},
        {QVLoadingView::pie, 0.5, std::nullopt},    {QVLoadingView::pie, 1.0, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh 40x40 view per case, so no drawing or label state carries over; the frame puts
        // the centre at (20, 20).
        auto view = std::make_shared<QVLoadingView>(ui::Rect{0, 0, 40, 40});
        view->setLoadingViewType(c.type);
        view->setProgress(c.progress);
        // Tags each failure; std::to_string prints the double with six decimals, e.g. "at
        // 0.500000".
        const std::string name = "type " + std::to_string(c.type) + " at " + std::to_string(c.progress);
        EXPECT_EQ(view->lbTitle()->isHidden(), !c.text) << name;
        if (c.text) {
            EXPECT_EQ(view->lbTitle()->text(), *c.text) << name;
        }

        // Makes the view draw into its contents so the recorded ops can be read back.
        view->displayIfNeeded();
        const auto& drawing = view->contents();
        const auto arcs = opsOf(drawing, Kind::arc);
        // Every type, including progress 0, records exactly one arc.
        ASSERT_EQ(arcs.size(), 1u) << name;
        // Sweeps clockwise from 12 o'clock (-pi/2) by 2*pi*progress. For example 0.5 gives pi/2,
        // 1.0 gives 3*pi/2, and 0 leaves start equal to end.
        const double end = -pi / 2 + 2 * pi * c.progress;
        // Centre (20, 20), radius 16 inside the 40-point view, the start and end angles, then a
        // last argument of 1.
        EXPECT_EQ(arcs[0].args, (std::vector<double>{20, 20, 16, -pi / 2, end, 1})) << name;
        const bool pie = c.type == QVLoadingView::pie;
        // The ring types stroke the path once and the pie fills it once; neither draws both.
        EXPECT_EQ(opsOf(drawing, Kind::strokePath).size(), pie ? 0u : 1u) << name;
        EXPECT_EQ(opsOf(drawing, Kind::fillPath).size(), pie ? 1u : 0u) << name;
        if (pie) {
            // From the centre up to 12 o'clock, along the arc and back.
            EXPECT_EQ(opsOf(drawing, Kind::moveTo)[0].args, (std::vector<double>{20, 20}));
            // (20, 4) is the centre moved up by the radius: 20 - 16.
            EXPECT_EQ(opsOf(drawing, Kind::lineTo)[0].args, (std::vector<double>{20, 4}));
            EXPECT_EQ(opsOf(drawing, Kind::closePath).size(), 1u);
            // Only the pie gets a 1-point white border; the ring types keep a border width of 0.
            EXPECT_EQ(view->layer().borderWidth(), 1);
            EXPECT_EQ(view->layer().borderColor(), ui::Color::whiteColor());
        } else {
            // The ring stroke is 2 points wide with round caps.
            EXPECT_EQ(opsOf(drawing, Kind::lineWidth)[0].args, std::vector<double>{2});
            EXPECT_EQ(opsOf(drawing, Kind::lineCap)[0].cap, ui::LineCap::round);
            EXPECT_EQ(view->layer().borderWidth(), 0);
        }
        // Only the last colour op of the kind used is checked, so any colour set earlier in the
        // drawing is free.
        EXPECT_EQ(opsOf(drawing, pie ? Kind::fillColor : Kind::strokeColor).back().color, ui::Color::whiteColor());
    }
}

// Defaults for a 60x60 view: the 10-point label sits at y 25, so its middle is at 30, the view's
// middle. A corner radius of 30, half the side, makes the view a disc, with white at 0 brightness
// and 0.2 alpha behind it.
TEST_F(LoadingViewTest, StartsAsARingWithTextOnADarkDisc) {
    auto view = std::make_shared<QVLoadingView>(ui::Rect{0, 0, 60, 60});
    EXPECT_EQ(view->loadingViewType(), QVLoadingView::ringWithText);
    EXPECT_EQ(view->lbTitle()->text(), "1.0%");
    EXPECT_EQ(view->lbTitle()->frame(), (ui::Rect{0, 25, 60, 10}));
    EXPECT_EQ(view->layer().cornerRadius(), 30);
    EXPECT_EQ(view->backgroundColor(), ui::Color::white(0, 0.2));
}

class ProgressBarTest : public ViewsTest {};

// The values include a repeat of 60, so setting the same value again must also start an animation.
// Each target frame is checked straight after setProgress, before the clock moves. For example 50
// gives 200 * 50 / 100 = 100 points wide at the bar's height of 6.
TEST_F(ProgressBarTest, EveryValueGrowsTheFillFromEmpty) {
    auto bar = std::make_shared<QVProgressBar>(ui::Rect{10, 10, 200, 6});
    window->addSubview(bar);
    // A grey of 233/256.
    EXPECT_EQ(bar->backgroundColor(), ui::Color::white(233 / 256.0));
    for (double value : {0.0, 50.0, 100.0, 60.0, 60.0}) {
        bar->setProgress(value);
        const auto& fill = *bar->fillView();
        EXPECT_EQ(fill.frame(), (ui::Rect{0, 0, 200 * value / 100, 6})) << value;
        EXPECT_TRUE(fill.isAnimating()) << value;
        // One growDuration on the test clock is enough for the fill animation to end.
        advance(QVProgressBar::growDuration);
        EXPECT_FALSE(fill.isAnimating());
        // The bar reports the value as given, in the 0 to 100 range used here.
        EXPECT_EQ(bar->progress(), value);
    }
}

TEST_F(ProgressBarTest, AValueGivenBeforeTheBarHasItsWidthGrowsOnceItHasIt) {
    // A row is filled before it is laid out: the bar has no width yet.
    auto bar = std::make_shared<QVProgressBar>(ui::Rect{});
    window->addSubview(bar);
    // The bar has a zero frame here, so 40 cannot yet become a width.
    bar->setProgress(40);
    advance(QVProgressBar::growDuration);
    // Once the bar is laid out at 300 wide, the kept value 40 becomes 300 * 40 / 100 = 120 points,
    // at the new height of 2.
    bar->setFrame({17, 116, 300, 2});
    bar->layoutIfNeeded();
    advance(QVProgressBar::growDuration);
    EXPECT_EQ(bar->fillView()->frame(), (ui::Rect{0, 0, 120, 2}));
}

class TitleViewTest : public ViewsTest {};

TEST_F(TitleViewTest, EachTapTurnsTheArrowOverAndCallsTheBlock) {
    auto title = QVTitleView::create({0, 0, 120, 44});
    window->addSubview(title);
    title->setTitle("全部记录");
    int calls = 0;
    title->setBlock([&calls] { ++calls; });
    EXPECT_EQ(title->lbTitle()->text(), "全部记录");
    // In the 44-point-high view the 7-point arrow is centred vertically: (44 - 7) / 2 = 18.5.
    EXPECT_EQ(title->imageView()->frame(), (ui::Rect{100, 18.5, 12, 7}));
    // Type 1 is the starting state, with the arrow upright.
    EXPECT_EQ(title->type(), 1);

    // Reads the arrow's rotation from the transform's a and b entries and returns its cosine: 1
    // when upright, -1 when turned half over. Any scale in the transform drops out.
    auto turned = [&] { return std::cos(std::atan2(title->imageView()->transform().b, title->imageView()->transform().a)); };
    ASSERT_TRUE(ui::InputDriver::tap(*title));
    EXPECT_EQ(title->type(), 0);
    EXPECT_NEAR(turned(), -1, 1e-9);
    EXPECT_EQ(calls, 1);
    // A tap during the flip is refused and does not reach the block.
    EXPECT_FALSE(ui::InputDriver::tap(*title)) << "no touches while the arrow turns";
    EXPECT_EQ(calls, 1);

    // After one flipDuration, taps are taken again. The second tap restores type 1, turns the
    // arrow back and calls the block a second time.
    advance(QVTitleView::flipDuration);
    ASSERT_TRUE(ui::InputDriver::tap(*title));
    EXPECT_EQ(title->type(), 1);
    EXPECT_NEAR(turned(), 1, 1e-9);
    EXPECT_EQ(calls, 2);

    advance(QVTitleView::flipDuration);
    // A third tap leaves type 0 with the arrow turned, which updateTitle then has to undo.
    ui::InputDriver::tap(*title);
    advance(QVTitleView::flipDuration);
    title->updateTitle("充值");
    EXPECT_EQ(title->lbTitle()->text(), "充值");
    EXPECT_EQ(title->type(), 1);
    EXPECT_NEAR(turned(), 1, 1e-9) << "the choice turns the arrow back";
}

TEST(ColorDefinedButton, TheColourIndexChoosesAStretchableBackground) {
    struct Case {
        std::optional<std::int64_t> index;
        const char* image;
    };
    // nullopt and 0 both give the pink image, 1 to 3 give green, red and gray, and any other
    // index, such as 7 or -1, falls through to blue.
    const Case cases[] = {{std::nullopt, "button_pink"}, {0, "button_pink"}, {1, "Button-green"},
                          {2, "Button-red"},              {3, "Button-gray"}, {7, "Button-blue"},
                          {-1, "Button-blue"}};
    for (const Case& c : cases) {
        auto button = std::make_shared<QVColorDefinedButton>();
        button->setColorIndex(c.index);
        // The index is set before awakeFromNib and the image is read after it, the order a nib
        // load follows.
        button->awakeFromNib();
        const auto image = button->backgroundImageForState(ui::controlStateNormal);
        ASSERT_TRUE(image) << c.image;
        EXPECT_EQ(image->name(), c.image);
        // Insets of 25 at the left and right keep the image's ends from stretching.
        EXPECT_EQ(image->capInsets(), (ui::EdgeInsets{0, 25, 0, 25}));
        EXPECT_EQ(button->currentTitleColor(), ui::Color::whiteColor());
    }
}

TEST(InvestKeyboard, ComesFromItsNibWithItsCaptions) {
    // Clears the nib registry, so `create` first runs with no nib registered at all.
    ui::Nib::resetForTesting();
    EXPECT_EQ(QVInvestKeyboard::create(), nullptr) << "no nib";
    ui::Nib::registerNib(QVInvestKeyboard::nibName, [](const base::ObjectPtr&) {
        return std::vector<base::ObjectPtr>{std::make_shared<ui::View>()};
    });
    // A nib whose top object is a plain ui::View still gives null, so `create` checks the type of
    // the object it gets.
    EXPECT_EQ(QVInvestKeyboard::create(), nullptr) << "a nib of another view";

    QVInvestKeyboard::registerNib();
    auto bar = QVInvestKeyboard::create();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->startAmountLabel()->text(), "起投金额");
    EXPECT_EQ(bar->increaseAmountLabel()->text(), "递增金额");
    EXPECT_TRUE(bar->startAmount());
    EXPECT_TRUE(bar->increaseAmount());
    // Clears the registry again so no later test sees this nib.
    ui::Nib::resetForTesting();
}

class SizeListener : public WebViewSizeChangedListener {
public:
    std::vector<double> heights;
    // Records the view's height at each notification, in order.
    void onWebViewSizeChanged(QVDynamicWebView& view) override { heights.push_back(view.frame().size.height); }
};

TEST(DynamicWebView, TakesTheHeightOfItsContentAndTellsItsListener) {
    auto view = QVDynamicWebView::create({0, 100, 375, 50});
    auto listener = std::make_shared<SizeListener>();
    view->setSizeChangeListener(listener);
    view->setHtmlContent("<p>说明</p>");
    EXPECT_EQ(view->htmlContent(), "<p>说明</p>");
    EXPECT_FALSE(view->request()->url.empty());
    // Finishing with a content height of 900 changes only the frame's height; the origin (0, 100)
    // and width 375 stay. The listener hears one change.
    ASSERT_TRUE(view->pageDidFinish(900));
    EXPECT_EQ(view->frame(), (ui::Rect{0, 100, 375, 900}));
    EXPECT_EQ(listener->heights, std::vector<double>{900});

    // Drops the test's own reference to the listener. The next load must still resize the view,
    // here to 120.
    listener.reset();
    view->setHtmlContent("<p>短</p>");
    ASSERT_TRUE(view->pageDidFinish(120));
    EXPECT_EQ(view->frame().size.height, 120);
}

} // namespace
