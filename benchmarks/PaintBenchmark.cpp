// One full paint walk of a realistic screen into a canvas that does
// nothing: a tab bar controller over a navigation controller whose screen
// is a table of 12 visible cells, each with an image, a title and a detail
// label. The walk should take well under 0.5 ms, so that a front end's
// frame budget goes to pixels.
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Every override is empty, so each paint walk through this canvas costs only the traversal of
// windows, views and cells and no drawing.
class NullCanvas final : public ui::Canvas {
public:
    void save() override {}
    void restore() override {}
    void translate(double, double) override {}
    void rotate(double) override {}
    void scale(double, double) override {}
    void concat(const ui::AffineTransform&) override {}
    void multiplyAlpha(double) override {}
    void setLineWidth(double) override {}
    void setLineCap(ui::LineCap) override {}
    void setLineJoin(ui::LineJoin) override {}
    void setStrokeColor(const ui::Color&) override {}
    void setFillColor(const ui::Color&) override {}
    void moveTo(ui::Point) override {}
    void lineTo(ui::Point) override {}
    void addArc(ui::Point, double, double, double, bool) override {}
    void addEllipse(const ui::Rect&) override {}
    void addRect(const ui::Rect&) override {}
    void addRoundedRect(const ui::Rect&, double) override {}
    void closePath() override {}
    void fillPath(ui::FillRule) override {}
    void strokePath() override {}
    void clip(ui::FillRule) override {}
    void fillRect(const ui::Rect&) override {}
    void drawText(const std::string&, const ui::Rect&, const ui::Font&, const ui::Color&, ui::TextAlignment) override {}
    void drawImage(const std::shared_ptr<const ui::Image>&, const ui::Rect&) override {}
    void drawImagePart(const std::shared_ptr<const ui::Image>&, const ui::Rect&, const ui::Rect&,
                       const std::optional<ui::Color>&) override {}
    void fillGradient(const ui::Rect&, const std::vector<ui::Color>&, ui::Point, ui::Point) override {}
    void drawShadow(const ui::Rect&, double, const ui::Color&, double, ui::Size) override {}
};

// A cell holding three subviews added to its content view, in the order icon, title and detail. It
// is made through the table's registration under "loan" and reused as rows scroll.
class LoanCell : public ui::TableViewCell {
public:
    explicit LoanCell(std::string identifier) : TableViewCell(std::move(identifier)) {
        setBackgroundColor(ui::Color::whiteColor());
        icon->setContentMode(ui::ContentMode::scaleAspectFit);
        detail->setFont(ui::Font::system(13));
        detail->setTextColor(ui::Color::grayColor());
        contentView()->addSubview(icon);
        contentView()->addSubview(title);
        contentView()->addSubview(detail);
    }
    // Frames follow the cell's width, so a resize only needs a new layout. At a width of 375 the
    // icon spans x 15 to 47, and both labels start at 57 with a width of 303, ending at 360 and
    // leaving the same 15-point margin as the icon's left side. The detail ends at y 48, inside
    // the row height of 56.
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        const double w = bounds().size.width;
        icon->setFrame({15, 12, 32, 32});
        title->setFrame({57, 8, w - 72, 20});
        detail->setFrame({57, 30, w - 72, 18});
    }
    std::shared_ptr<ui::ImageView> icon = std::make_shared<ui::ImageView>();
    std::shared_ptr<ui::Label> title = std::make_shared<ui::Label>();
    std::shared_ptr<ui::Label> detail = std::make_shared<ui::Label>();
};

// One object is both the screen's controller and its table's data source.
class LoanList : public ui::ViewController, public ui::TableViewDataSource {
public:
    void loadView() override {
        table_ = std::make_shared<ui::TableView>();
        table_->setRowHeight(56);
        // The identifier must match the one passed to `dequeueReusableCell` in `cellForRow`, whose
        // cast to `LoanCell` relies on this registration.
        table_->registerCellClass<LoanCell>("loan");
        setView(table_);
    }
    void viewDidLoad() override {
        navigationItem().setTitle("投资列表");
        navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>("筛选", ui::BarButtonItem::Style::plain, nullptr));
        // `sharedSelf` needs this controller to be owned by a `shared_ptr`, as `Screen` does, so
        // it must not be built on the stack.
        table_->setDataSource(std::static_pointer_cast<LoanList>(sharedSelf()));
    }
    // 100 rows in every section, but only the rows that fit on screen get cells. The
    // `visible_cells` counter reports how many were painted.
    std::size_t numberOfRows(ui::TableView&, std::size_t) override { return 100; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath ip) override {
        auto cell = std::static_pointer_cast<LoanCell>(table.dequeueReusableCell("loan"));
        cell->icon->setImage(icon_);
        cell->title->setText("稳盈宝 " + std::to_string(ip.row + 1) + " 期 年化 8.5%");
        cell->detail->setText("剩余可投 120,000.00 元 · 期限 12 个月");
        return cell;
    }
    std::shared_ptr<ui::TableView> table_;
    // One image made from empty data, shared by every cell, so the walk visits an image view
    // without any decoding cost.
    ui::ImagePtr icon_ = ui::Image::fromData({}, {64, 64}, 2);
};

// Builds the whole hierarchy once: a tab bar controller with four tabs. The first tab is a
// navigation controller with the list pushed, without animation, on top of a plain root
// controller.
struct Screen {
    Screen() {
        window = std::make_shared<ui::Window>();
        list = std::make_shared<LoanList>();
        auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        navigation->pushViewController(list, false);
        auto tabs = std::make_shared<ui::TabBarController>();
        const char* titles[] = {"首页", "投资", "债权", "我的"};
        std::vector<std::shared_ptr<ui::ViewController>> controllers{navigation};
        for (int i = 1; i < 4; ++i) controllers.push_back(std::make_shared<ui::ViewController>());
        for (int i = 0; i < 4; ++i) {
            controllers[i]->tabBarItem().setTitle(titles[i]);
            controllers[i]->tabBarItem().setImage(ui::Image::fromData({}, {25, 25}, 2));
        }
        tabs->setViewControllers(controllers);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // Runs the work queued on the main run loop, then forces layout, so the timed loop finds a
        // laid-out hierarchy and measures painting alone.
        base::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    }
    // Resets the shared application so that a later benchmark in the same process does not find
    // this window still set up.
    ~Screen() { ui::Application::shared().resetForTesting(); }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LoanList> list;
};

void BM_PaintWalk(benchmark::State& state) {
    // The screen and canvas are built before the timed loop, so their setup is not part of the
    // measurement.
    Screen screen;
    NullCanvas canvas;
    for (auto _ : state) benchmark::DoNotOptimize(ui::Compositor::paintWindow(*screen.window, canvas));
    // Set after the loop, so reading the cells adds nothing to the timing.
    state.counters["visible_cells"] = static_cast<double>(screen.list->table_->visibleCells().size());
}
BENCHMARK(BM_PaintWalk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after every benchmark has run, below its results.
    std::printf("Goal: one paint walk under 500 us.\n");
    return 0;
}
