#pragma once

#include "core/protocol/XRSessionManager.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "platform/net/HttpSession.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "tests/support/sim/ReplyGate.h"
#include "tests/support/sim/SimHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A session layer on the real transport, talking to the in-process platform
// simulator.
class SessionLayerTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    static constexpr const char* kLoginName = "13800000000";
    static constexpr const char* kPassword = "c2VjcmV0LWNpcGhlcg==";

    // What one block received.
    struct Answer {
        int calls = 0;
        std::int32_t code = 0;
        Json reply;
    };
    using AnswerPtr = std::shared_ptr<Answer>;

    // Holds the simulator's answers to a command until opened.
    using Gate = sim::ReplyGate;

    static constexpr const char* kNetworkErrorText = "网络错误，请检查您的网络连接！";

    void SetUp() override {
        window_ = std::make_shared<ui::Window>(); // toasts show on the key window
        window_->makeKeyAndVisible();
        QVUrlManager::setHost(sim_.hostType());
        transport_ = std::make_shared<QVHttpProxy>(false);
        manager_ = XRSessionManager::create(transport_);
    }

    void TearDown() override {
        for (auto& gate : gates_) gate->open();
        ui::Toast::hideCurrent();
    }

    // The text of the toast on screen, if any.
    static std::optional<std::string> toast() {
        const auto current = ui::Toast::current();
        return current ? std::optional<std::string>(current->text()) : std::nullopt;
    }

    static XRSessionManager::Block recorder(const AnswerPtr& answer) {
        return [answer](std::int32_t code, const Json& reply) {
            ++answer->calls;
            answer->code = code;
            answer->reply = reply;
        };
    }

    AnswerPtr send(const std::string& command, const Json& params = Json::object()) {
        auto answer = std::make_shared<Answer>();
        manager_->post(command, params, recorder(answer));
        return answer;
    }

    static bool await(const AnswerPtr& answer) {
        return base::RunLoop::main().runUntil([&] { return answer->calls > 0; });
    }
    static bool awaitAll(const std::vector<AnswerPtr>& answers) {
        return base::RunLoop::main().runUntil([&] {
            for (const auto& answer : answers)
                if (answer->calls == 0) return false;
            return true;
        });
    }
    // Lets replies that should not be delivered have their chance.
    void settle(std::size_t requests) {
        ASSERT_TRUE(sim_.waitForRequests(requests));
        base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(150));
    }

    // Logs in with kLoginName and kPassword; the server gives `sessionId`.
    void login(const std::string& sessionId = "S1") {
        sim_->queueReply("login", {{"statusCode", 0}, {"statusMessage", "ok"}, {"sessionId", sessionId}});
        auto answer = send("login", {{"messageId", "login"}, {"loginname", kLoginName}, {"password", kPassword}});
        ASSERT_TRUE(await(answer));
        ASSERT_EQ(answer->code, 0);
        ASSERT_EQ(manager_->sessionStatus(), XRSessionManager::kStatusValid);
    }

    std::shared_ptr<Gate> newGate() {
        gates_.push_back(std::make_shared<Gate>());
        return gates_.back();
    }

    // The renewal's login waits at the gate and then gives `sessionId`.
    std::shared_ptr<Gate> holdRenewal(const std::string& sessionId) {
        return holdRenewalReply({{"statusCode", 0}, {"sessionId", sessionId}});
    }
    std::shared_ptr<Gate> holdRenewalReply(const Json& reply) {
        auto gate = newGate();
        sim_->setHandler("login", [gate, reply](const sim::RecordedRequest&) {
            gate->wait();
            return reply;
        });
        return gate;
    }

    // Holds the process's HTTP client until the gate opens: what is sent
    // meanwhile waits in the transport and has not gone out. A download whose
    // progress report (made once its reply's bytes come) waits at the gate
    // keeps the client's worker.
    std::shared_ptr<Gate> holdTransport() {
        auto gate = newGate();
        sim_->setReply("hold-transport", {{"statusCode", 0}});
        auto held = std::make_shared<std::atomic<bool>>(false);
        transportHolder_ = std::make_unique<net::HttpSession>(net::TrustPolicy::system());
        net::HttpRequest request;
        request.url = sim_.baseUrl() + "hold-transport";
        transportHolder_->downloadTask(request, base::AppFolders::caches() / "hold-transport",
                                       [gate, held](std::int64_t, std::int64_t) {
                                           // Wakes the main queue, which waits for it.
                                           if (!held->exchange(true)) base::RunLoop::main().async([] {});
                                           gate->wait();
                                       },
                                       nullptr);
        EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return held->load(); }));
        return gate;
    }

    // The first request of `command` waits at the gate and is answered -200;
    // later ones get {"statusCode": 0, "command": command} at once.
    std::shared_ptr<Gate> expireOnceAtGate(const std::string& command) {
        auto gate = newGate();
        auto first = std::make_shared<std::atomic<bool>>(true);
        sim_->setHandler(command, [gate, first, command](const sim::RecordedRequest&) {
            if (first->exchange(false)) {
                gate->wait();
                return Json{{"statusCode", -200}};
            }
            return Json{{"statusCode", 0}, {"command", command}};
        });
        return gate;
    }

    // The command ids the server received, in order.
    std::vector<std::string> commands() {
        std::vector<std::string> out;
        for (const auto& request : sim_.simulator().requests()) out.push_back(request.command);
        return out;
    }

    // The "sessionId" of each request of `command` that the server received.
    std::vector<std::string> sessionsOf(const std::string& command) {
        std::vector<std::string> out;
        for (const auto& request : sim_.simulator().requests(command))
            out.push_back(request.params.value("sessionId", std::string("<none>")));
        return out;
    }

    sim::SimHarness sim_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<QVHttpProxy> transport_;
    std::shared_ptr<XRSessionManager> manager_;
    std::vector<std::shared_ptr<Gate>> gates_;
    std::unique_ptr<net::HttpSession> transportHolder_;
};
