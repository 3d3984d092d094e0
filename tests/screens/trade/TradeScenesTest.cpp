/*
 * Registers the shell, investing and trading scenes in the app's order, then checks that each
 * trading identifier loads its trading controller class and that each listed segue exists in its
 * storyboard with the expected destination. The storyboard registry is global, so it is reset
 * before and after the test and no other test sees these registrations.
 */
#include "screens/trade/QVAttornConfirmController.h"
#include "screens/trade/QVAttornDetailController.h"
#include "screens/trade/QVInvestConfirmController.h"
#include "screens/trade/QVMyAttornController.h"
#include "screens/trade/QVTradeScenes.h"
#include "screens/trade/QVTransferApplyController.h"

#include "platform/ui/Storyboard.h"
#include "screens/invest/QVInvestScenes.h"
#include "shell/QVShellScenes.h"
#include "shell/QVStoryboardLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Registered in the app's order, the trading screens take the places the
// investing layer keeps for them, and every segue that leads to them arrives.
TEST(TradeScenesTest, TheScreensReplaceTheirPlaceholdersAndTheSeguesReachThem) {
    // Start from an empty registry so registrations left by earlier tests cannot decide the
    // result.
    ui::Storyboard::resetForTesting();
    registerShellScenes();
    registerInvestScenes();
    // Trade registration comes last, so the loads below pass only if its scenes are the ones the
    // loader returns for these identifiers.
    registerTradeScenes();

    using Made = std::function<bool(const std::shared_ptr<ui::ViewController>&)>;
    // Turns a typed null pointer into a predicate that tests a loaded controller's class with
    // dynamic_pointer_cast. The pointer only carries the type and its value is never read.
    auto is = [](auto* type) -> Made {
        using T = std::remove_pointer_t<decltype(type)>;
        return [](const std::shared_ptr<ui::ViewController>& c) { return std::dynamic_pointer_cast<T>(c) != nullptr; };
    };
    const struct {
        const char* storyboard;
        const char* identifier;
        Made made;
    } scenes[] = {
        {"invest", "invest_confirm", is(static_cast<QVInvestConfirmController*>(nullptr))},
        {"invest", "attorn_detail", is(static_cast<QVAttornDetailController*>(nullptr))},
        {"invest", "attorn_confirm", is(static_cast<QVAttornConfirmController*>(nullptr))},
        {"account", "my_attorn", is(static_cast<QVMyAttornController*>(nullptr))},
        {"account", "transfer_apply", is(static_cast<QVTransferApplyController*>(nullptr))},
    };
    // On failure the storyboard and identifier are streamed, so the failing entry is named.
    for (const auto& scene : scenes)
        EXPECT_TRUE(scene.made(QVStoryboardLoader::loadViewController(scene.storyboard, scene.identifier)))
            << scene.storyboard << "/" << scene.identifier;

    const struct {
        const char* storyboard;
        const char* source;
        const char* segue;
        const char* destination;
    } segues[] = {
        {"invest", "invest_detail", "sugue_invest_confirm", "invest_confirm"},
        {"invest", "invest", "sugue_show_attron_detail", "attorn_detail"},
        {"invest", "attorn_detail", "segue_attorn_confirm", "attorn_confirm"},
        {"account", "my_attorn", "sugue_transfer_apply", "transfer_apply"},
    };
    for (const auto& s : segues) {
        // Looks the segue up by source scene and segue name. ASSERT_TRUE ends the test on a
        // missing segue before it would be dereferenced.
        const auto segue = ui::Storyboard::storyboardWithName(s.storyboard)->segue(s.source, s.segue);
        ASSERT_TRUE(segue) << s.segue;
        EXPECT_EQ(segue->destination, s.destination);
    }
    // Reset again so later tests do not inherit these scenes.
    ui::Storyboard::resetForTesting();
}

} // namespace
