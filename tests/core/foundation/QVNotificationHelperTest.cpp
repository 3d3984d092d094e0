/*
 * Tests QVNotificationHelper, the name-keyed hub that models and screens post through, together
 * with the QVNotificationName and QVNotificationKey constant catalogues. An observer registers
 * with a shared_ptr owner, a handler, a name and optionally a sender to filter on. notify posts a
 * name with an object and a userInfo map to matching handlers. removeObserver takes a raw pointer
 * and drops every registration of that owner. All calls are static, so a registration outlives a
 * test unless it is removed; the fixture removes its screen's registrations in TearDown so later
 * tests don't deliver to it.
 */
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "platform/base/Number.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using ::testing::ElementsAre;

// The preprocessor's # operator turns the identifier into text. Each pair therefore holds a
// constant's value next to the spelling of its own name.
#define NAMED(ns, id) std::pair<std::string_view, std::string_view>(ns::id, #id)

TEST(QVNotificationCatalogueTest, EveryConstantIsTheTextOfItsName) {
    const std::pair<std::string_view, std::string_view> names[] = {
        NAMED(QVNotificationName, user_login), NAMED(QVNotificationName, user_account),
        NAMED(QVNotificationName, account_balance_updated), NAMED(QVNotificationName, user_logout),
        NAMED(QVNotificationName, user_regist), NAMED(QVNotificationName, user_resetpassword),
        NAMED(QVNotificationName, user_modifypassword), NAMED(QVNotificationName, get_verifycode),
        NAMED(QVNotificationName, update_url_result), NAMED(QVNotificationName, my_invest_list),
        NAMED(QVNotificationName, my_attorn_list), NAMED(QVNotificationName, debt_transfer_result),
        NAMED(QVNotificationName, debt_transfer_undo_result), NAMED(QVNotificationName, system_configs_result),
        NAMED(QVNotificationName, my_fundsflow_list), NAMED(QVNotificationName, my_redenvelope_list),
        NAMED(QVNotificationName, my_points), NAMED(QVNotificationName, my_point_list),
        NAMED(QVNotificationName, my_product_list), NAMED(QVNotificationName, my_product_exchange),
        NAMED(QVNotificationName, message_count), NAMED(QVNotificationName, message_list),
        NAMED(QVNotificationName, message_read), NAMED(QVNotificationName, invite_friend),
        NAMED(QVNotificationName, invite_code), NAMED(QVNotificationName, banner_list_updated),
        NAMED(QVNotificationName, recommended_list_result), NAMED(QVNotificationName, invest_list_result),
        NAMED(QVNotificationName, attorn_list_result), NAMED(QVNotificationName, invest_detail_result),
        NAMED(QVNotificationName, project_info_result), NAMED(QVNotificationName, invest_record_list),
        NAMED(QVNotificationName, attorn_detail_result), NAMED(QVNotificationName, available_red_envelope),
        NAMED(QVNotificationName, debtAgreement_Info), NAMED(QVNotificationName, more_about),
        NAMED(QVNotificationName, more_help_center), NAMED(QVNotificationName, more_notice),
        NAMED(QVNotificationName, check_version), NAMED(QVNotificationName, new_noticeid),
        NAMED(QVNotificationName, user_kickout), NAMED(QVNotificationName, network_status_changed),
        NAMED(QVNotificationName, invest__list_reload), NAMED(QVNotificationName, my_attorn__list_reload),
    };
    const std::pair<std::string_view, std::string_view> keys[] = {
        NAMED(QVNotificationKey, old_url), NAMED(QVNotificationKey, updated_url),
        NAMED(QVNotificationKey, my_invest_status), NAMED(QVNotificationKey, my_attorn_category),
        NAMED(QVNotificationKey, key_debtid), NAMED(QVNotificationKey, key_loanid),
        NAMED(QVNotificationKey, key_instruction_type), NAMED(QVNotificationKey, key_invest_contract_content),
        NAMED(QVNotificationKey, invest_amount), NAMED(QVNotificationKey, red_envelop_list),
    };
    // Collecting the values in a set catches two names that share one text. 44 distinct values
    // must equal the 44 entries listed.
    std::set<std::string_view> distinct;
    for (auto [value, id] : names) {
        EXPECT_EQ(value, id);
        distinct.insert(value);
    }
    for (auto [value, id] : keys) EXPECT_EQ(value, id);
    EXPECT_EQ(distinct.size(), 44u);
    // Guards the key list length, so a key added to or dropped from the array is noticed here.
    EXPECT_EQ(std::size(keys), 10u);
}

// Records every delivered name in order and keeps the last notification whole. Tests can then
// check both the sequence of deliveries and the object and userInfo that came with the last one.
class Screen {
public:
    void onResult(const base::Notification& n) { seen.push_back(n.name); last = n; }
    std::vector<std::string> seen;
    base::Notification last;
};

class QVNotificationHelperTest : public ::testing::Test {
protected:
    // Without this removal, the next test's posts could reach this test's screen through the
    // shared static registry.
    void TearDown() override { QVNotificationHelper::removeObserver(screen_.get()); }
    std::shared_ptr<Screen> screen_ = std::make_shared<Screen>();
};

TEST_F(QVNotificationHelperTest, FailedReplyStillCarriesItsResultAndUserInfo) {
    QVNotificationHelper::addObserver(screen_, &Screen::onResult, QVNotificationName::my_attorn_list);
    // A failure reply, with a negative result code, still travels as a RequestResult object. The
    // userInfo maps the category key to the integer 6.
    QVNotificationHelper::notify(QVNotificationName::my_attorn_list, std::make_shared<RequestResult>(-6, "未登录"),
                                 {{std::string(QVNotificationKey::my_attorn_category), 6}});
    ASSERT_THAT(screen_->seen, ElementsAre("my_attorn_list"));
    const auto result = std::dynamic_pointer_cast<RequestResult>(screen_->last.object);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->result, -6);
    EXPECT_EQ(result->message, "未登录");
    // base::valueFor looks the key up in the delivered map, and toInt turns the stored value back
    // into 6.
    EXPECT_EQ(base::valueFor(screen_->last.userInfo, QVNotificationKey::my_attorn_category).toInt(), 6);
}

TEST_F(QVNotificationHelperTest, NilAndNumberObjects) {
    QVNotificationHelper::addObserver(screen_, &Screen::onResult, QVNotificationName::account_balance_updated);
    QVNotificationHelper::addObserver(screen_, &Screen::onResult, QVNotificationName::network_status_changed);
    // A null object with no userInfo argument arrives as a null object and an empty map.
    QVNotificationHelper::notify(QVNotificationName::account_balance_updated, nullptr);
    EXPECT_EQ(screen_->last.object, nullptr);
    EXPECT_TRUE(screen_->last.userInfo.empty());
    // A plain number has to be wrapped as a base::Number object; the observer recovers it with
    // dynamic_pointer_cast.
    QVNotificationHelper::notify(QVNotificationName::network_status_changed, base::Number::of(std::int64_t{2}));
    const auto status = std::dynamic_pointer_cast<base::Number>(screen_->last.object);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->intValue(), 2);
}

TEST_F(QVNotificationHelperTest, SenderFilterAndRemovalOfEveryName) {
    const auto keyboard = std::make_shared<RequestResult>();
    // A sender filter delivers only posts whose object is this same pointer. A different
    // RequestResult and a null object are both filtered out, so only the third post is recorded.
    QVNotificationHelper::addObserver(screen_, &Screen::onResult, "keyboard_shown", keyboard);
    QVNotificationHelper::addObserver(screen_, &Screen::onResult, QVNotificationName::user_login);
    QVNotificationHelper::notify("keyboard_shown", std::make_shared<RequestResult>());
    QVNotificationHelper::notify("keyboard_shown", nullptr);
    QVNotificationHelper::notify("keyboard_shown", keyboard);
    EXPECT_THAT(screen_->seen, ElementsAre("keyboard_shown"));

    auto anySender = std::make_shared<Screen>();
    // An explicit nullptr sender means no filter, so the null-object post reaches this observer.
    QVNotificationHelper::addObserver(anySender, &Screen::onResult, "keyboard_shown", nullptr);
    QVNotificationHelper::notify("keyboard_shown", nullptr);
    EXPECT_THAT(anySender->seen, ElementsAre("keyboard_shown"));
    QVNotificationHelper::removeObserver(anySender.get());

    // One call drops both of screen_'s registrations even though they are under different names.
    // After it, neither name is delivered and seen keeps its single entry.
    QVNotificationHelper::removeObserver(screen_.get());
    QVNotificationHelper::notify("keyboard_shown", keyboard);
    QVNotificationHelper::notify(QVNotificationName::user_login, nullptr);
    EXPECT_THAT(screen_->seen, ElementsAre("keyboard_shown"));
}

// A base screen class removes its observers on the way out, knowing only
// itself; the registrations were made with the whole screen.
struct Counted {
    virtual ~Counted() = default;
    int count = 0;
};
struct Appearance {
    virtual ~Appearance() = default;
    void disappear() { QVNotificationHelper::removeObserver(this); }
};
// Counted comes first, so the Appearance subobject sits at an offset, as the assertion below
// checks. disappear therefore passes a pointer different from shown.get(), yet the test expects
// the registrations made with the whole object to go.
struct ShownScreen : Counted, Appearance, Screen {};

TEST_F(QVNotificationHelperTest, BaseClassRemovesWhatTheScreenRegistered) {
    auto shown = std::make_shared<ShownScreen>();
    ASSERT_NE(static_cast<const void*>(static_cast<Appearance*>(shown.get())), static_cast<const void*>(shown.get()));
    // The handler captures a raw pointer rather than the shared_ptr, so the handler holds no
    // ownership of its own; the owner is passed separately to addObserver.
    const auto hear = [raw = shown.get()](const base::Notification& n) { raw->onResult(n); };
    QVNotificationHelper::addObserver(shown, hear, QVNotificationName::user_login);
    // The same owner registered with an explicit null sender. Both forms must be dropped by the
    // base-class removal.
    QVNotificationHelper::addObserver(shown, hear, QVNotificationName::user_logout, nullptr);
    shown->disappear();
    QVNotificationHelper::notify(QVNotificationName::user_login, nullptr);
    QVNotificationHelper::notify(QVNotificationName::user_logout, nullptr);
    EXPECT_TRUE(shown->seen.empty());
}

TEST_F(QVNotificationHelperTest, ReleasedObserverGetsNothing) {
    std::weak_ptr<Screen> weak = screen_;
    QVNotificationHelper::addObserver(screen_, &Screen::onResult, QVNotificationName::user_login);
    // This drops the only strong reference. The expectation on weak shows the registration kept no
    // ownership, and the post must not reach the released Screen.
    screen_.reset();
    QVNotificationHelper::notify(QVNotificationName::user_login, std::make_shared<RequestResult>());
    EXPECT_TRUE(weak.expired());
}

TEST_F(QVNotificationHelperTest, NestedPostsAreDeliveredDepthFirst) {
    // The kick-out: the user model logs out (posting user_logout) inside the
    // delivery of user_kickout, before the main controller hears of it.
    std::vector<std::string> order;
    // Plain ints serve only as owner identities for registration and removal.
    auto model = std::make_shared<int>(0);
    auto main = std::make_shared<int>(0);
    QVNotificationHelper::addObserver(model, [&](const base::Notification&) {
        order.push_back("model:kickout");
        // The nested post runs synchronously inside this handler. main's logout handler is
        // therefore recorded before main's own kickout handler, which was registered after the
        // model's.
        QVNotificationHelper::notify(QVNotificationName::user_logout, nullptr);
    }, QVNotificationName::user_kickout);
    QVNotificationHelper::addObserver(main, [&](const base::Notification&) { order.push_back("main:kickout"); },
                                      QVNotificationName::user_kickout);
    QVNotificationHelper::addObserver(main, [&](const base::Notification&) { order.push_back("main:logout"); },
                                      QVNotificationName::user_logout);
    QVNotificationHelper::notify(QVNotificationName::user_kickout, nullptr);
    EXPECT_THAT(order, ElementsAre("model:kickout", "main:logout", "main:kickout"));
    // These owners are not the fixture's screen, so TearDown would not remove them.
    QVNotificationHelper::removeObserver(model.get());
    QVNotificationHelper::removeObserver(main.get());
}

} // namespace
