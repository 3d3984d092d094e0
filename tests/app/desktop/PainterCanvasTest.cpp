/*
 * Checks that the Qt painter canvas draws the kit's views where and how they should appear: label
 * text at its alignment, a laid-out line kept whole, button title colours by state, stretched
 * images without seams, image pixels in place, and rounded clipping. Most tests paint a view tree
 * through the compositor onto a white image at 2 pixels per point and then read pixels back.
 * inkBox finds where anything was drawn, and darkest picks the ink colour inside that box. The
 * fixture's TearDown clears the shared text layout and resets the application, so a layout
 * installed by one test does not reach the next.
 */
#include "QtTestApplication.h"

#include "app/desktop/FontMetricsLayout.h"
#include "app/desktop/PainterCanvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>

namespace desktop::testing {
namespace {

// A view tree painted by the paint walk onto white, at 2 pixels per point.
QImage paint(ui::View& view, ui::Size size) {
    // Pixel sizes are twice the point sizes, so 220 x 60 points gives a 440 x 120 image and every
    // expected coordinate below is a doubled point value.
    QImage image(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(2, 2);
    PainterCanvas canvas(painter);
    ui::Compositor::paint(view, canvas);
    return image;
}

// The box of the pixels that are not near white (empty when none).
QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
    return box;
}

// The darkest pixel's colour inside a box.
QColor darkest(const QImage& image, QRect box) {
    // Starting from white means any darker pixel replaces it; bottom() and right() are inclusive,
    // so the whole box is searched.
    QColor best = Qt::white;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(image.pixel(x, y)) < qGray(best.rgb())) best = image.pixelColor(x, y);
    return best;
}

class PainterCanvasTest : public ::testing::Test {
protected:
    void TearDown() override {
        ui::TextLayout::setShared(nullptr);
        ui::Application::shared().resetForTesting();
    }
};

TEST_F(PainterCanvasTest, LabelTextIsInkedInsideItsFrameAtItsAlignment) {
    FontMetricsLayout::install();
    struct Case {
        ui::TextAlignment alignment;
        int expectLeft; // pixels, within a few
    };
    // The width is in points and is doubled wherever it is compared with pixels.
    const ui::Size text = ui::TextLayout::shared().measure("投资理财", ui::Font::system(16));
    ASSERT_GT(text.width, 40); // four wide glyphs in the CJK font
    // Left alignment starts at the label's x of 10 points, which is 20 pixels; right alignment
    // ends at 210 points, 420 pixels, so a 64-point text would start near 420 - 128 = 292.
    for (const Case& c : {Case{ui::TextAlignment::left, 20}, Case{ui::TextAlignment::right, 2 * (210 - 0) - int(2 * text.width)}}) {
        ui::View root(ui::Rect{0, 0, 220, 60});
        auto label = std::make_shared<ui::Label>(ui::Rect{10, 10, 200, 40});
        label->setText("投资理财");
        label->setFont(ui::Font::system(16));
        label->setTextColor(ui::Color::blackColor());
        label->setTextAlignment(c.alignment);
        root.addSubview(label);
        const QImage image = paint(root, {220, 60});
        const QRect box = inkBox(image);
        ASSERT_FALSE(box.isEmpty());
        // The label's frame, 10..210 by 10..50 points, is 20..420 by 20..100 pixels.
        EXPECT_TRUE(QRect(20, 20, 400, 80).contains(box)) << box.x() << "," << box.y() << " " << box.width();
        EXPECT_NEAR(box.left(), c.expectLeft, 6);
        EXPECT_NEAR(box.width(), 2 * text.width, 8);
        // The frame's middle is at 10 + 40 / 2 = 30 points, which is 60 pixels.
        EXPECT_NEAR(box.center().y(), 60, 6); // centred vertically in the frame
    }
}

// A line the kit laid out is drawn whole, also where the painter's own
// advance comes out a little wider than the layout's.
TEST_F(PainterCanvasTest, ALaidOutLineIsDrawnWholeOnOneLine) {
    FontMetricsLayout::install();
    const std::string name = "出借人服务协议.pdf";
    const ui::Font font = ui::Font::system(16);
    const double width = ui::TextLayout::shared().width(name, font);
    QImage image(400, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        PainterCanvas canvas(painter);
        // The rect is 2 points narrower than the layout's own width, so the canvas must draw the
        // line as laid out rather than wrap or cut it where its own measure runs wider.
        canvas.drawText(name, {10, 10, width - 2, 20}, font, ui::Color::blackColor(), ui::TextAlignment::left);
    }
    const QRect box = inkBox(image);
    EXPECT_NEAR(box.width(), 2 * width, 10) << "the whole name, the extension included";
    // 20 points is 40 pixels; a second line would make the box taller than that.
    EXPECT_LE(box.height(), 2 * 20) << "on one line";
}

TEST_F(PainterCanvasTest, ButtonPaintsTheTitleColourOfItsState) {
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 120, 44});
    button->setTitle("登录", ui::controlStateNormal);
    button->setTitleColor(ui::Color::rgba(0, 0, 1), ui::controlStateNormal);
    button->setTitleColor(ui::Color::rgba(1, 0, 0), ui::controlStateDisabled);
    button->setBackgroundColor(ui::Color::whiteColor());
    ui::View root(ui::Rect{0, 0, 120, 44});
    root.addSubview(button);
    for (const bool enabled : {true, false}) {
        button->setEnabled(enabled);
        // The button lays out its title again after the state change, before it is painted.
        root.layoutIfNeeded();
        const QImage image = paint(root, {120, 44});
        const QRect box = inkBox(image);
        ASSERT_FALSE(box.isEmpty()) << enabled;
        // 120 points wide is 240 pixels, so a centred title has its middle near x = 120 pixels.
        EXPECT_NEAR(box.center().x(), 120, 8) << enabled; // title centred
        const QColor ink = darkest(image, box);
        if (enabled) {
            EXPECT_GT(ink.blue(), 200);
            EXPECT_LT(ink.red(), 60);
        } else {
            EXPECT_GT(ink.red(), 200);
            EXPECT_LT(ink.blue(), 60);
        }
    }
}

// A stretched button image (corners kept, the rest stretched) shows no
// seams where its parts meet, wherever it lies: drawn by the canvas, and as
// a button's background (the "立即邀请" button), pressed or not.
TEST_F(PainterCanvasTest, AStretchedImageHasNoSeamsBetweenItsParts) {
    std::vector<std::uint8_t> rgba;
    // Every pixel has green 64, so any sampled pixel with green above 80 is white showing through
    // a gap between the stretched parts.
    for (int i = 0; i < 24 * 24; ++i) rgba.insert(rgba.end(), {232, 64, 64, 255});
    auto image = ui::Image::fromPixels(std::move(rgba), 24, 24, 1.0)->resizable({8, 8, 8, 8});
    // Fractional edges, together with the 1.5 scale, make the parts' boundaries fall inside pixels
    // rather than on them.
    const ui::Rect where{10.3, 10.3, 200.2, 44.3};
    enum class Way { canvas, button, pressedButton };
    for (const Way way : {Way::canvas, Way::button, Way::pressedButton}) {
        SCOPED_TRACE(static_cast<int>(way));
        QImage canvasImage(400, 120, QImage::Format_ARGB32);
        canvasImage.fill(Qt::white);
        {
            QPainter painter(&canvasImage);
            painter.scale(1.5, 1.5); // parts end inside pixels
            PainterCanvas canvas(painter);
            if (way == Way::canvas) {
                canvas.drawImage(image, where);
            } else {
                ui::View root(ui::Rect{0, 0, 260, 80});
                auto button = std::make_shared<ui::Button>(where);
                button->setBackgroundImage(image, ui::controlStateNormal);
                button->setHighlighted(way == Way::pressedButton);
                root.addSubview(button);
                root.layoutIfNeeded();
                ui::Compositor::paint(root, canvas);
            }
        }
        int light = 0;
        // At scale 1.5 the image covers roughly x 15.5..315.7 and y 15.5..81.9 pixels, so the
        // sampled 20..310 by 20..75 region lies wholly inside it.
        for (int y = 20; y < 75; ++y)
            for (int x = 20; x < 310; ++x)
                if (qGreen(canvasImage.pixel(x, y)) > 80) ++light;
        EXPECT_EQ(light, 0) << "pixels inside the image let the white through";
    }
}

TEST_F(PainterCanvasTest, ImagePixelsLandInTheirQuarters) {
    // 2 x 2 pixels: red, green / blue, black; drawn over 20 x 20 points.
    std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255};
    auto image = ui::Image::fromPixels(std::move(rgba), 2, 2, 1.0);
    struct Probe {
        int x, y;
        QColor expect;
    };
    ui::View root(ui::Rect{0, 0, 40, 40});
    QImage out(80, 80, QImage::Format_ARGB32);
    out.fill(Qt::white);
    {
        QPainter painter(&out);
        painter.scale(2, 2);
        PainterCanvas canvas(painter);
        // At 2x these 20 points cover pixels 20..60, so each source pixel fills a 20-pixel
        // quarter; the probes at 25 and 55 sit inside the quarters, and 5 and 75 fall outside the
        // image.
        canvas.drawImage(image, {10, 10, 20, 20});
    }
    for (const Probe& p : {Probe{25, 25, Qt::red}, Probe{55, 25, Qt::green}, Probe{25, 55, Qt::blue},
                           Probe{55, 55, Qt::black}, Probe{5, 5, Qt::white}, Probe{75, 75, Qt::white}}) {
        const QColor got = out.pixelColor(p.x, p.y);
        // The 40 tolerance allows for smoothing when the image is scaled up.
        EXPECT_NEAR(got.red(), p.expect.red(), 40) << p.x << "," << p.y;
        EXPECT_NEAR(got.green(), p.expect.green(), 40) << p.x << "," << p.y;
        EXPECT_NEAR(got.blue(), p.expect.blue(), 40) << p.x << "," << p.y;
    }
}

TEST_F(PainterCanvasTest, RoundedClipCutsTheChildsCorners) {
    ui::View root(ui::Rect{0, 0, 100, 100});
    auto clipped = std::make_shared<ui::View>(ui::Rect{10, 10, 80, 80});
    clipped->layer().setCornerRadius(20);
    clipped->setClipsToBounds(true);
    // The fill reaches 10 points past the clipped view on every side, so only the clip can shape
    // the red area's edges.
    auto fill = std::make_shared<ui::View>(ui::Rect{-10, -10, 100, 100});
    fill->setBackgroundColor(ui::Color::redColor());
    clipped->addSubview(fill);
    root.addSubview(clipped);
    const QImage image = paint(root, {100, 100});
    // The clipped view spans 10..90 points, which is pixels 20..180, a box 160 wide.
    EXPECT_EQ(inkBox(image), QRect(20, 20, 160, 160));
    const auto isRed = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 230 && c.green() < 30 && c.blue() < 30;
    };
    EXPECT_TRUE(isRed(100, 100));
    EXPECT_TRUE(isRed(22, 100)); // the edges are straight
    EXPECT_TRUE(isRed(100, 177));
    // A 20-point radius is 40 pixels; (22, 22) lies about 54 pixels from the arc's centre at (60,
    // 60), which is outside the arc.
    EXPECT_FALSE(isRed(22, 22)); // the corners are round
    EXPECT_FALSE(isRed(177, 177));
    // (40, 40) lies about 28 pixels from the centre at (60, 60), inside the 40-pixel radius, so it
    // is still red.
    EXPECT_TRUE(isRed(40, 40)); // inside the 40-pixel corner's arc
}

} // namespace
} // namespace desktop::testing
