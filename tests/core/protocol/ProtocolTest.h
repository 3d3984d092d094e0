#pragma once

#include "core/protocol/XRProtocol.h"

#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/protocol/XRSessionManager.h"
#include "core/transport/QVHttpProxy.h"
#include "core/transport/QVUrlManager.h"
#include "platform/base/RunLoop.h"
#include "tests/core/protocol/IsResult.h"
#include "tests/support/mocks/ProtocolMocks.h"
#include "tests/support/sim/ReplyGate.h"
#include "tests/support/sim/SimHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The server protocol on the real transport and session layer, talking to
// the in-process platform simulator, with a mock delegate.
class ProtocolTest : public ::testing::Test {
protected:
    using Json = nlohmann::json;
    using NiceDelegate = ::testing::NiceMock<MockProtocolDelegate>;

    static constexpr const char* kLoginName = "13800000000";
    static constexpr const char* kPassword = "c2VjcmV0LWNpcGhlcg==";

    void SetUp() override {
        QVUrlManager::setHost(sim_.hostType());
        transport_ = std::make_shared<QVHttpProxy>(false);
        protocol_ = XRProtocol::create(transport_);
        protocol_->setDelegate(delegate_);
    }

    void TearDown() override { BRQStatistics::initialize(nullptr); }

    static bool await(const std::function<bool()>& done) { return base::RunLoop::main().runUntil(done); }
    // Gives replies that must not be delivered their chance to arrive.
    static void settle() {
        base::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(150));
    }

    // Logs in with kLoginName and kPassword; the server gives `sessionId`.
    void login(const std::string& sessionId = "S1") {
        sim_->queueReply("login", {{"statusCode", 0}, {"sessionId", sessionId}, {"userId", "10086"}});
        bool called = false;
        EXPECT_CALL(*delegate_, onLoginResult(IsResult(0, ""), ::testing::_)).WillOnce([&] { called = true; });
        protocol_->login(kLoginName, kPassword, std::nullopt);
        ASSERT_TRUE(await([&] { return called; }));
        ::testing::Mock::VerifyAndClearExpectations(delegate_.get());
    }

    // The JSON body of the last request of `command` that the server received.
    Json lastBody(const std::string& command) {
        auto request = sim_->lastRequest(command);
        return request ? request->params : Json();
    }

    sim::SimHarness sim_;
    std::shared_ptr<QVHttpProxy> transport_;
    std::shared_ptr<XRProtocol> protocol_;
    std::shared_ptr<NiceDelegate> delegate_ = std::make_shared<NiceDelegate>();
};

using sim::ReplyGate;
