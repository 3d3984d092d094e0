#pragma once

#include "core/protocol/XRProtocol.h"

#include "core/foundation/RequestResult.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/RunLoop.h"
#include "tests/core/protocol/IsResult.h"
#include "tests/support/mocks/ProtocolMocks.h"
#include "tests/support/sim/SimHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

template <class T>
using List = IBRQProtocolDelegate::List<T>;

// One command's request: how to send it and the fields its body carries.
struct BodyCase {
    const char* command;
    std::function<void(XRProtocol&)> send;
    nlohmann::json fields; // beside "messageId" and "sessionId"
    bool session = true;   // whether the session layer adds "sessionId"
};

// The data commands over the real transport and session layer, against the
// in-process simulator with its demo fixtures, logged in, with a mock
// delegate.
class CommandTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;
    using Result = IBRQProtocolDelegate::Result;

    void SetUp() override {
        sim_.useDemoFixtures();
        QVUrlManager::setHost(sim_.hostType());
        transport_ = std::make_shared<QVHttpProxy>(false);
        protocol_ = XRProtocol::create(transport_);
        protocol_->setDelegate(delegate_);
        login();
    }

    static bool await(const std::function<bool()>& done) { return base::RunLoop::main().runUntil(done); }

    // Sends one command and waits for its callback; `expect` sets the
    // expectation and gets the flag to raise when the callback has come.
    void run(const std::function<void(bool& called)>& expect, const std::function<void(XRProtocol&)>& send) {
        bool called = false;
        expect(called);
        send(*protocol_);
        ASSERT_TRUE(await([&] { return called; }));
        ::testing::Mock::VerifyAndClearExpectations(delegate_.get());
    }

    // The body of the last request of `command` that the server received.
    Json lastBody(const std::string& command) {
        auto request = sim_->lastRequest(command);
        return request ? request->params : Json();
    }

    // Sends each case's command and checks the body the server received.
    template <std::size_t N>
    void expectBodies(const BodyCase (&cases)[N]) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.command);
            const std::size_t before = sim_->requests(c.command).size();
            c.send(*protocol_);
            ASSERT_TRUE(await([&] { return sim_->requests(c.command).size() > before; }));
            Json expected = c.fields;
            expected["messageId"] = c.command;
            if (c.session) expected["sessionId"] = "S1";
            EXPECT_EQ(lastBody(c.command), expected);
        }
    }

    // A failure reply of the server for `command`.
    void failNext(const std::string& command) {
        sim_->queueReply(command, {{"statusCode", 500}, {"statusMessage", "系统繁忙"}});
    }

    sim::SimHarness sim_;
    std::shared_ptr<QVHttpProxy> transport_;
    std::shared_ptr<XRProtocol> protocol_;
    std::shared_ptr<::testing::NiceMock<MockProtocolDelegate>> delegate_ =
        std::make_shared<::testing::NiceMock<MockProtocolDelegate>>();

private:
    void login() {
        sim_->queueReply("login", {{"statusCode", 0}, {"sessionId", "S1"}, {"userId", "10001"}});
        bool called = false;
        EXPECT_CALL(*delegate_, onLoginResult(::testing::_, ::testing::_)).WillOnce([&] { called = true; });
        protocol_->login("13800000000", "c2VjcmV0", std::nullopt);
        ASSERT_TRUE(await([&] { return called; }));
        ::testing::Mock::VerifyAndClearExpectations(delegate_.get());
    }
};
