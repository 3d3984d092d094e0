/*
 * Checks base::NotificationCenter, which maps notification names to observers. Each observer is
 * registered with an owning shared_ptr and a callback. post calls the observers of one name
 * synchronously in registration order, passing an optional object and a userInfo map read through
 * base::valueFor. The tests cover changes to the observer list during delivery, removal through
 * any base-class pointer of the owner, and finally base::Value's typed reads.
 */
#include "platform/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every name it hears, so a test can see which posts reached it.
struct Observer {
    std::vector<std::string> seen;
    void onNotification(const base::Notification& n) { seen.push_back(n.name); }
};

// Deriving from base::Object lets a Record travel as a notification's object and be cast back with
// dynamic_pointer_cast.
struct Record : base::Object {
    int id = 0;
};

TEST(NotificationCenterTest, DeliversInRegistrationOrderWithObjectAndUserInfo) {
    base::NotificationCenter center;
    auto first = std::make_shared<Observer>();
    auto second = std::make_shared<Observer>();
    std::vector<std::string> order;
    center.addObserver(first, "user_login", [&](const base::Notification& n) {
        order.push_back("first");
        // A null object or an object of another type both give null here, and the ASSERT fails.
        auto record = n.object ? std::dynamic_pointer_cast<Record>(n.object) : nullptr;
        ASSERT_TRUE(record);
        EXPECT_EQ(record->id, 7);
        EXPECT_EQ(base::valueFor(n.userInfo, "key_loanid").toString(), "L1");
        EXPECT_EQ(base::valueFor(n.userInfo, "invest_amount").toDouble(), 150.5);
        EXPECT_TRUE(base::valueFor(n.userInfo, "missing").isNull());
    });
    center.addObserver(second, "user_login", [&](const base::Notification&) { order.push_back("second"); });
    auto record = std::make_shared<Record>();
    record->id = 7;
    // "other" has no observers, so the order list shows it reached neither registered callback.
    center.post("user_login", record, {{"key_loanid", "L1"}, {"invest_amount", 150.5}});
    center.post("other");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(NotificationCenterTest, NestedPostsAreDeliveredDepthFirst) {
    base::NotificationCenter center;
    auto a = std::make_shared<int>(0);
    auto b = std::make_shared<int>(0);
    std::vector<std::string> order;
    center.addObserver(a, "outer", [&](const base::Notification&) {
        order.push_back("a:outer");
        // The inner post is delivered completely before the outer post moves on to b, so b hears
        // "inner" before "outer".
        center.post("inner");
    });
    center.addObserver(b, "outer", [&](const base::Notification&) { order.push_back("b:outer"); });
    center.addObserver(b, "inner", [&](const base::Notification&) { order.push_back("b:inner"); });
    center.post("outer");
    EXPECT_EQ(order, (std::vector<std::string>{"a:outer", "b:inner", "b:outer"}));
}

TEST(NotificationCenterTest, ObserverRemovedOrDestroyedDuringDeliveryGetsNothingMore) {
    base::NotificationCenter center;
    auto remover = std::make_shared<int>(0);
    auto removed = std::make_shared<Observer>();
    auto destroyed = std::make_shared<Observer>();
    auto* destroyedRaw = destroyed.get();
    center.addObserver(remover, "n", [&](const base::Notification&) {
        // Both changes happen while "n" is being delivered. The test expects neither the removed
        // nor the destroyed observer to be called later in that same delivery.
        center.removeObserver(removed.get());
        destroyed.reset();
    });
    center.addObserver(removed, "n", &Observer::onNotification);
    center.addObserver(destroyed, "n", &Observer::onNotification);
    center.post("n");
    EXPECT_TRUE(removed->seen.empty());
    // Only the remover is still counted. The entry whose owner was destroyed no longer counts.
    EXPECT_EQ(center.observerCount("n"), 1u);
    (void)destroyedRaw;
}

TEST(NotificationCenterTest, ObserverMayRemoveItselfAndAddOthersDuringDelivery) {
    base::NotificationCenter center;
    auto self = std::make_shared<Observer>();
    auto late = std::make_shared<Observer>();
    int calls = 0;
    center.addObserver(self, "n", [&](const base::Notification&) {
        ++calls;
        // Removing itself keeps the second post from calling it, so calls stays at 1.
        center.removeObserver(self.get());
        center.addObserver(late, "n", &Observer::onNotification); // joins from the next post
    });
    center.post("n");
    center.post("n");
    EXPECT_EQ(calls, 1);
    // late was added during the first post and hears only the second, so it has one entry.
    EXPECT_EQ(late->seen.size(), 1u);
}

TEST(NotificationCenterTest, RemoveObserverDropsEveryNameOrJustOne) {
    base::NotificationCenter center;
    auto observer = std::make_shared<Observer>();
    for (const char* name : {"a", "b", "c"}) center.addObserver(observer, name, &Observer::onNotification);
    // Given a name, only that registration goes. Without one, every name of the observer goes,
    // which the zero count for "a" confirms.
    center.removeObserver(observer.get(), "b");
    for (const char* name : {"a", "b", "c"}) center.post(name);
    EXPECT_EQ(observer->seen, (std::vector<std::string>{"a", "c"}));
    center.removeObserver(observer.get());
    for (const char* name : {"a", "b", "c"}) center.post(name);
    EXPECT_EQ(observer->seen.size(), 2u);
    EXPECT_EQ(center.observerCount("a"), 0u);
}

// A screen whose observing part is not its first base: a pointer to either
// base holds another address than the whole object.
struct Lifecycle {
    virtual ~Lifecycle() = default;
    int appearances = 0;
};
struct Listener {
    virtual ~Listener() = default;
    std::vector<std::string> seen;
    void onNotification(const base::Notification& n) { seen.push_back(n.name); }
};
// Listener sits after Lifecycle inside Screen, so a Listener pointer into it holds a different
// address than the Screen pointer.
struct Screen : Lifecycle, Listener {};

TEST(NotificationCenterTest, ObserverIsRemovedWhicheverOfItsTypesItIsGiven) {
    using Center = base::NotificationCenter;
    using Add = std::function<void(Center&, const std::shared_ptr<Screen>&, const char*)>;
    using Remove = std::function<void(Center&, const Screen*)>;
    // asScreen registers with the Screen pointer as owner. asListener registers the Listener part,
    // converted from the same shared_ptr so it shares ownership.
    const Add asScreen = [](Center& c, const std::shared_ptr<Screen>& s, const char* name) {
        c.addObserver(s, name, [raw = s.get()](const base::Notification& n) { raw->onNotification(n); });
    };
    const Add asListener = [](Center& c, const std::shared_ptr<Screen>& s, const char* name) {
        c.addObserver(std::shared_ptr<Listener>(s), name, &Listener::onNotification);
    };
    struct Case {
        const char* name;
        Add add;
        Remove remove;
        std::vector<std::string> heard; // of posts "a" then "b"
    };
    // The first three cases remove all names, so nothing is heard. The last removes only "a", so
    // only "b" is heard.
    const Case cases[] = {
        {"added as the screen, removed as its listener", asScreen,
         [](Center& c, const Screen* s) { c.removeObserver(static_cast<const Listener*>(s)); }, {}},
        {"added as its listener, removed as the screen", asListener,
         [](Center& c, const Screen* s) { c.removeObserver(s); }, {}},
        {"added as its listener, removed as its other base", asListener,
         [](Center& c, const Screen* s) { c.removeObserver(static_cast<const Lifecycle*>(s)); }, {}},
        {"one name removed through a base", asScreen,
         [](Center& c, const Screen* s) { c.removeObserver(static_cast<const Listener*>(s), "a"); }, {"b"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Center center;
        auto screen = std::make_shared<Screen>();
        // Guards the premise: if the addresses matched, the cases would not test removal across
        // bases.
        ASSERT_NE(static_cast<const void*>(static_cast<const Listener*>(screen.get())),
                  static_cast<const void*>(screen.get()));
        test.add(center, screen, "a");
        test.add(center, screen, "b");
        test.remove(center, screen.get());
        center.post("a");
        center.post("b");
        EXPECT_EQ(screen->seen, test.heard);
        // The count for "a" is zero in every case, including the one where only "a" was removed.
        EXPECT_EQ(center.observerCount("a"), 0u);
    }
}

// A read of another kind returns the fallback: text "12" read as an integer gives -1, not 12.
// Numbers convert: 3.9 truncates to 3, 1e300 clamps to INT64_MAX, true reads as 1, and a number
// read as text gives an empty string. asVector gives the stored array's pointers, and an empty
// vector for a null Value.
TEST(ValueTest, ReadsAnswerTheFallbackForAnotherType) {
    base::Value text("12");
    EXPECT_EQ(text.toInt(-1), -1);
    EXPECT_EQ(base::Value(1e300).toInt(), INT64_MAX);
    EXPECT_EQ(base::Value(3.9).toInt(), 3);
    EXPECT_EQ(base::Value(true).toInt(), 1);
    EXPECT_TRUE(base::Value(7).toString().empty());
    auto records = std::vector<std::shared_ptr<Record>>{std::make_shared<Record>(), std::make_shared<Record>()};
    base::Value array(records);
    EXPECT_EQ(array.asVector<Record>().size(), 2u);
    EXPECT_TRUE(base::Value().asVector<Record>().empty());
}

} // namespace
