#pragma once

#include "tests/shell/views/ViewsTest.h"
#include "tests/support/PngHeader.h"
#include "tests/support/sim/SimHarness.h"

#include "shell/share/QVShareManager.h"
#include "shell/share/QVShareView.h"

#include "platform/base/AppFolders.h"
#include "platform/base/AppSettings.h"
#include "platform/net/HttpClient.h"
#include "platform/sdk/QQClient.h"
#include "platform/sdk/WeChatClient.h"
#include "platform/sdk/WeiboClient.h"
#include "platform/ui/ImageCodec.h"
#include "platform/ui/SystemLog.h"
#include "platform/ui/loading/ImageLoader.h"

#include <memory>
#include <string>
#include <vector>

// A codec whose JPEG of an image is one byte per pixel, so that sizes in
// kilobytes are easy to set: a picture of 256 x 256 is 64 KB.
class PixelCodec : public ui::ImageCodec {
public:
    ui::ImagePtr decode(const std::vector<std::uint8_t>& bytes) const override {
        if (bytes.size() < 24 || bytes[1] != 'P') return nullptr;
        auto be32 = [&](std::size_t at) {
            return double(std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
                          std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]});
        };
        return ui::Image::fromData(bytes, {be32(16), be32(20)});
    }
    std::vector<std::uint8_t> encodeJpeg(const ui::Image& image, double) const override {
        const double pixels = image.size().width * image.scale() * image.size().height * image.scale();
        return std::vector<std::uint8_t>(static_cast<std::size_t>(pixels), 0);
    }
};

// The share manager registered with the three stand-ins, none of their apps
// installed unless a test says so; pictures served by the simulator; the
// system log kept.
class ShareTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        sdk::WeChatClient::resetForTesting();
        sdk::QQClient::resetForTesting();
        sdk::WeiboClient::resetForTesting();
        QVShareManager::resetForTesting();
        ui::ImageCodec::setShared(std::make_shared<PixelCodec>());
        ui::ImageLoader::setShared(std::make_shared<ui::ImageLoader>(std::make_shared<net::HttpClient>(),
                                                                     base::AppFolders::caches() / "share"));
        ui::SystemLog::setSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        ui::SystemLog::setSink({});
        ui::ImageLoader::setShared(nullptr);
        ui::ImageCodec::setShared(nullptr);
        QVShareManager::resetForTesting();
        base::AppSettings::shared().reload();
        ViewsTest::TearDown();
    }

    static void install(bool wechat, bool qq, bool weibo) {
        auto& settings = base::AppSettings::shared();
        settings.set("/share/wechatInstalled", wechat);
        settings.set("/share/qqInstalled", qq);
        settings.set("/share/weiboInstalled", weibo);
    }
    static std::shared_ptr<QVShareManager> manager() { return QVShareManager::sharedManager(); }

    // Opens the panel for a product page and lets it slide up.
    std::shared_ptr<QVShareView> openPanel(std::string icon = "https://img.example/p.png") {
        manager()->qv_setShareUrl("https://www.example/loan/12", "稳盈宝12号", "年化8%，30天", std::move(icon), "12", 1);
        auto panel = std::dynamic_pointer_cast<QVShareView>(window->subviews().back());
        advance(QVShareView::animationDuration);
        return panel;
    }
    std::string picture(const std::string& name, std::uint32_t side) {
        sim->setRawReply(name, {200, "image/png", pngHeader(side, side), {}});
        return sim.baseUrl() + name;
    }

    sim::SimHarness sim;
    std::vector<std::string> log;
};
