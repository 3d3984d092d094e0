/*
 * A test subclass of XRProtocol that keeps its base's access commands, page addresses and
 * statistics uploads, and gives each listed data command an empty override, so calling one builds
 * no request and calls no delegate method. Instances come only through make, since the inherited
 * constructors are private. Tests can drive the access side with it, and no data request adds to
 * the simulator's recorded traffic.
 */
#pragma once

#include "core/protocol/XRProtocol.h"

#include <memory>

// XRProtocol with the access commands, the page addresses and the statistics
// uploads as they are; the data commands, which these tests do not send, do
// nothing.
class ProtocolUnderTest final : public XRProtocol {
public:
    // std::make_shared cannot reach the private inherited constructor, so make calls new from
    // inside the class and hands the pointer straight to a shared_ptr.
    static std::shared_ptr<ProtocolUnderTest> make(std::shared_ptr<QVHttpProxy> transport) {
        return std::shared_ptr<ProtocolUnderTest>(new ProtocolUnderTest(std::move(transport)));
    }

    // Each override keeps the base signature with unnamed parameters and an empty body, so the
    // call returns at once with nothing sent.
    void queryBannerList() override {}
    void queryRecommendedList() override {}
    void queryInvestList(std::int32_t, std::int32_t, std::int64_t) override {}
    void queryLoanDetail(std::int32_t) override {}
    void queryProjectInstruction(std::int32_t, std::int32_t) override {}
    void queryContractTemplate(std::int32_t) override {}
    void queryInvestRecordList(std::int32_t, std::int32_t, std::int32_t) override {}
    void queryAvailableRedEnvelopeList(std::int32_t, double, std::int64_t) override {}
    void queryMyInvestList(std::int32_t, std::int32_t, std::int64_t, std::int64_t) override {}
    void queryMyDebt(std::int32_t, std::int32_t, std::uint64_t, std::int64_t) override {}
    void queryDebtList(std::int32_t, std::int32_t, std::int64_t) override {}
    void queryDebtDetail(std::int32_t) override {}
    void sellDebt(std::int32_t, double) override {}
    void undoDebtSell(std::int32_t) override {}
    void queryDebtAgreementInfo(const nlohmann::json&) override {}
    void querySystemConfig() override {}
    void queryMyAccountInfo() override {}
    void queryMyFundsFlow(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t) override {}
    void queryMyRedEnvelopeList(std::int32_t, std::int32_t, std::int64_t, std::int64_t) override {}
    void queryMyPoints() override {}
    void queryMyPointList(std::int32_t, std::int32_t, std::int64_t) override {}
    void queryMyWithdrawStatus() override {}
    void queryMyAccountBalance() override {}
    void queryNewNoticeList() override {}
    void queryCompanyNotice(std::int32_t, std::int32_t, std::int32_t, std::int64_t) override {}
    void queryUnreadMessageCount() override {}
    void queryMessageList(std::int32_t, std::int32_t, std::int64_t) override {}
    void queryProductList(std::int32_t, std::int32_t, std::int64_t) override {}
    void exchange(std::int32_t) override {}
    void queryInviteCode(std::int64_t) override {}
    void queryInvitedFriendList() override {}
    void sendReadMessageId(std::int32_t) override {}
    void checkVersion() override {}
    void sendDeleteMessage(std::int32_t) override {}

private:
    using XRProtocol::XRProtocol;
};
