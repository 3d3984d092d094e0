/*
 * Tests of `QVVersionUtils`: which update alert each `UpdateInfo` flag brings, where its buttons
 * lead, and which flags `isShouldUpdate` accepts. `VersionOfferTest` sets a recording URL opener
 * on the shared application and a system-log sink that collects lines. `TearDown` clears the sink
 * before the fixture goes, so the lambda capturing `this` is not left behind. `storePage` is read
 * from the app settings' "/storeUrl" entry and is the address the opener must receive. Cases that
 * show an alert reset `AlertView`, so the next case's `frontAlert` can only be its own.
 */
#include "shell/QVVersionUtils.h"

#include "core/models/records/UpdateInfo.h"
#include "platform/base/AppSettings.h"
#include "platform/base/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/SystemLog.h"
#include "platform/ui/UrlOpener.h"
#include "tests/support/screens/ScreenTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Builds an `UpdateInfo` with only the flag set; every other field keeps its default.
std::shared_ptr<UpdateInfo> withFlag(std::int64_t flag) {
    auto info = std::make_shared<UpdateInfo>();
    info->flag = flag;
    return info;
}

class VersionOfferTest : public screens::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ui::Application::shared().setUrlOpener(opener);
        ui::SystemLog::setSink([this](std::string_view line) { systemLog.emplace_back(line); });
    }
    void TearDown() override {
        ui::SystemLog::setSink({});
        ScreenTest::TearDown();
    }
    std::shared_ptr<ui::RecordingUrlOpener> opener = std::make_shared<ui::RecordingUrlOpener>();
    std::vector<std::string> systemLog;
    const std::string storePage = base::AppSettings::shared().text("/storeUrl");
};

TEST_F(VersionOfferTest, WhatEachFlagShows) {
    const std::string unexpected = "press unexpected index during update version";
    struct Case {
        std::int64_t flag;
        std::vector<std::string> buttons; // none: no alert
        std::int64_t cancelIndex;
        bool logged;
    };
    // Traced per flag. 0 and 7 show no alert but log the unexpected-index line once. 1 shows
    // nothing and logs nothing. 2 shows "no" then "yes", with "no" (index 0) as cancel. 3 shows
    // only "yes", which is also the cancel button.
    const Case cases[] = {
        {0, {}, -1, true},
        {1, {}, -1, false},
        {2, {base::localized("str_update_no"), base::localized("str_update_yes")}, 0, false},
        {3, {base::localized("str_update_yes")}, 0, false},
        {7, {}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        systemLog.clear();
        QVVersionUtils::updateVersion(withFlag(c.flag));
        settle();
        const auto alert = ui::AlertView::frontAlert();
        if (c.buttons.empty()) {
            EXPECT_FALSE(alert);
        } else {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), base::localized("str_update_title"));
            EXPECT_FALSE(alert->message());
            ASSERT_EQ(alert->numberOfButtons(), static_cast<std::int64_t>(c.buttons.size()));
            for (std::size_t i = 0; i < c.buttons.size(); ++i)
                EXPECT_EQ(alert->buttonTitleAtIndex(static_cast<std::int64_t>(i)), c.buttons[i]);
            EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
            ui::AlertView::resetForTesting();
        }
        EXPECT_EQ(systemLog, c.logged ? std::vector<std::string>{unexpected} : std::vector<std::string>{});
    }
    // No case here presses a button, so the store page must never be opened.
    EXPECT_TRUE(opener->opened().empty());
}

TEST_F(VersionOfferTest, ButtonsOpenTheStorePageOrClose) {
    struct Case {
        std::int64_t flag;
        std::int64_t pressed;
        bool opensStore;
    };
    const Case cases[] = {
        {2, 0, false}, // later
        {2, 1, true},  // update now
        {3, 0, true},  // the only way out of a forced update
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " button " << c.pressed);
        // The opener's list grows across cases, so only the entries added after `before` are
        // compared.
        const std::size_t before = opener->opened().size();
        QVVersionUtils::updateVersion(withFlag(c.flag));
        settle();
        ASSERT_TRUE(ui::InputDriver::pressAlertButton(c.pressed));
        settle();
        EXPECT_FALSE(ui::AlertView::frontAlert()) << "the alert closes";
        std::vector<std::string> opened(opener->opened().begin() + static_cast<std::ptrdiff_t>(before),
                                        opener->opened().end());
        EXPECT_EQ(opened, c.opensStore ? std::vector<std::string>{storePage} : std::vector<std::string>{});
    }
}

// Where nothing can open the store page (no browser on a desktop), the
// person is told instead of left with an alert that did nothing.
TEST_F(VersionOfferTest, AStorePageThatCannotBeOpenedIsToldOf) {
    // With https marked as not installed, pressing the only button of the forced update (flag 3)
    // opens nothing and shows the "hint_store_unavailable" toast instead.
    opener->setSchemeInstalled("https", false);
    QVVersionUtils::updateVersion(withFlag(3));
    settle();
    ASSERT_TRUE(ui::InputDriver::pressAlertButton(0));
    settle();
    EXPECT_TRUE(opener->opened().empty());
    EXPECT_EQ(toastText(), base::localized("hint_store_unavailable"));
}

TEST(VersionUtilsTest, OnlyFlagOneAsksForNoUpdate) {
    // Flag 1 is the only flag answered false, and a null result is also false.
    EXPECT_FALSE(QVVersionUtils::isShouldUpdate(withFlag(1)));
    for (std::int64_t flag : {0, 2, 3, 7}) EXPECT_TRUE(QVVersionUtils::isShouldUpdate(withFlag(flag))) << flag;
    EXPECT_FALSE(QVVersionUtils::isShouldUpdate(nullptr)) << "no check result yet";
}

} // namespace
