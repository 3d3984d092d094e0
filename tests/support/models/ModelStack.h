#pragma once

#include "core/foundation/QVSettings.h"
#include "core/foundation/RequestResult.h"
#include "core/protocol/BRQService.h"
#include "core/protocol/XRProtocol.h"
#include "core/protocol/XRSessionManager.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/keychain/CredentialStore.h"
#include "platform/base/keychain/InMemoryCredentialStore.h"
#include "tests/support/sim/FirstReplyHeld.h"
#include "tests/support/sim/ReplyGate.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The app's stack as start-up builds it - transport, session layer, server
// protocol and service facade - talking to the in-process platform simulator
// with its demo fixtures, over a fresh user defaults file and an in-memory
// credential store. A model test makes its model on `service` and drives it
// with the simulator's scripted replies.
class ModelStack : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    void SetUp() override {
        std::filesystem::remove(base::UserDefaults::standardUserDefaults().path());
        base::UserDefaults::standardUserDefaults().reload();
        keychain = std::make_shared<base::InMemoryCredentialStore>();
        base::CredentialStore::setShared(keychain);
        QVSettings::resetForTesting();
        sim.useDemoFixtures();
        QVUrlManager::setHost(sim.hostType());
        transport = std::make_shared<QVHttpProxy>(false);
        protocol = XRProtocol::create(transport);
        service = BRQService::create(protocol);
    }

    void TearDown() override {
        base::CredentialStore::setShared(nullptr);
        QVSettings::resetForTesting();
    }

    // Runs the main queue until `done` holds (false after the bound).
    static bool await(const std::function<bool()>& done) { return base::RunLoop::main().runUntil(done); }

    // Logs the session layer in directly (the models' own login is theirs to
    // test): the server answers with session id "S1".
    void loginSession(const std::string& name = "13800138000") {
        sim->queueReply("login", {{"statusCode", 0}, {"sessionId", "S1"}, {"userId", "10086"}});
        const std::size_t before = sim->requests("login").size();
        protocol->login(name, "c2VjcmV0", std::nullopt);
        ASSERT_TRUE(await([&] { return sim->requests("login").size() > before; }));
        ASSERT_TRUE(await([&] { return protocol->httpService()->sessionId() == "S1"; }));
    }

    // A synchronisation point for "nothing was sent": a request that needs
    // no session goes straight through the protocol, and once the server
    // has it, the requests sent before it have reached the server too.
    void syncWithServer() {
        const std::size_t before = sim->requests("searchSys").size();
        protocol->querySystemConfig();
        ASSERT_TRUE(awaitRequests("searchSys", before + 1));
    }

    // Runs `send` and waits for the next post of `name`, which it gives back
    // (an empty notification when none came).
    base::Notification sendAndAwait(std::string_view name, const std::function<void()>& send);

    // The result code a notification carries (INT_MIN without a result), and
    // one value of its user info.
    static std::int32_t codeOf(const base::Notification& n) {
        const auto result = std::dynamic_pointer_cast<RequestResult>(n.object);
        return result ? result->result : INT_MIN;
    }
    static const base::Value& at(const base::Notification& n, std::string_view key) {
        return base::valueFor(n.userInfo, key);
    }

    // The bodies of every request of `command` the server received so far.
    std::vector<Json> bodies(const std::string& command) {
        std::vector<Json> out;
        for (const auto& request : sim->requests(command)) out.push_back(request.params);
        return out;
    }
    // Waits until the server has received `count` requests of `command`.
    bool awaitRequests(const std::string& command, std::size_t count) {
        return await([&] { return sim->requests(command).size() >= count; });
    }

    // A next page of a list is on its way when the list is refreshed; the
    // server answers the next page first. Its reply is dropped (`unchanged`
    // checks the list after its notice), the refresh's reply then replaces
    // the list (`refreshed` checks it). `reply(page)` answers each page.
    void refreshWhileANextPageIsOnItsWay(const std::string& command, std::string_view notice,
                                         const std::function<Json(std::int64_t page)>& reply,
                                         const std::function<void()>& more, const std::function<void()>& refresh,
                                         const std::function<void()>& unchanged,
                                         const std::function<void()>& refreshed);

    // Something asked twice while the first answer (`older`) is held at the
    // server: once the second answer (`newer`) is announced `held()` gives
    // `newerFigure`, and still does after the older answer, released then,
    // is announced too. Answers that last notice.
    base::Notification latestAnswerKept(const std::string& command, std::string_view notice, Json older,
                                        Json newer, const std::function<void()>& ask,
                                        const std::function<double()>& held, double newerFigure);

    sim::SimHarness sim;
    std::shared_ptr<base::InMemoryCredentialStore> keychain;
    std::shared_ptr<QVHttpProxy> transport;
    std::shared_ptr<XRProtocol> protocol;
    std::shared_ptr<BRQService> service;
};

// Counts the posts of one notification and keeps the last one.
class PostRecorder {
public:
    explicit PostRecorder(std::string name) : name_(std::move(name)) {
        base::NotificationCenter::defaultCenter().addObserver(
            token_, name_, [this](const base::Notification& n) { posts_.push_back(n); });
    }
    ~PostRecorder() { base::NotificationCenter::defaultCenter().removeObserver(token_.get()); }

    std::size_t count() const { return posts_.size(); }
    const std::vector<base::Notification>& posts() const { return posts_; }
    const base::Notification& last() const { return posts_.back(); }

private:
    std::string name_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::vector<base::Notification> posts_;
};

inline base::Notification ModelStack::sendAndAwait(std::string_view name, const std::function<void()>& send) {
    PostRecorder posts{std::string(name)};
    send();
    EXPECT_TRUE(await([&] { return posts.count() > 0; })) << "no " << name;
    return posts.count() > 0 ? posts.last() : base::Notification{};
}

inline base::Notification ModelStack::latestAnswerKept(const std::string& command, std::string_view notice,
                                                       Json older, Json newer, const std::function<void()>& ask,
                                                       const std::function<double()>& held, double newerFigure) {
    const auto gate = sim::holdFirstReply(sim.simulator(), command, std::move(older), std::move(newer));
    PostRecorder posts{std::string(notice)};
    const std::size_t before = sim->requests(command).size();
    ask();
    EXPECT_TRUE(awaitRequests(command, before + 1));
    ask();
    EXPECT_TRUE(await([&] { return posts.count() == 1; }));
    EXPECT_DOUBLE_EQ(held(), newerFigure);

    gate->open();
    EXPECT_TRUE(await([&] { return posts.count() == 2; })) << "the older answer is announced too";
    EXPECT_EQ(sim->requests(command).size(), before + 2);
    EXPECT_DOUBLE_EQ(held(), newerFigure);
    sim->setHandler(command, nullptr);
    return posts.count() > 0 ? posts.last() : base::Notification{};
}

inline void ModelStack::refreshWhileANextPageIsOnItsWay(const std::string& command, std::string_view notice,
                                                        const std::function<Json(std::int64_t page)>& reply,
                                                        const std::function<void()>& more,
                                                        const std::function<void()>& refresh,
                                                        const std::function<void()>& unchanged,
                                                        const std::function<void()>& refreshed) {
    // First pages and next pages each wait at the server behind a gate.
    auto firstPages = std::make_shared<sim::ReplyGate>();
    auto nextPages = std::make_shared<sim::ReplyGate>();
    sim->setHandler(command, [=](const sim::RecordedRequest& request) {
        const auto page = request.params.value("pageno", std::int64_t{0});
        (page == 1 ? firstPages : nextPages)->wait();
        return reply(page);
    });
    PostRecorder posts{std::string(notice)};
    const std::size_t before = sim->requests(command).size();
    more();
    ASSERT_TRUE(awaitRequests(command, before + 1));
    refresh();
    nextPages->open();
    ASSERT_TRUE(await([&] { return posts.count() == 1; }));
    unchanged();
    firstPages->open();
    ASSERT_TRUE(await([&] { return posts.count() == 2; }));
    refreshed();
    EXPECT_EQ(sim->requests(command).size(), before + 2);
    sim->setHandler(command, nullptr);
}
