/*
 * A pure interface in two parts: three const queries the facade reads for its local checks, and
 * one callback per reply kind, each taking the shared RequestResult first and, for paged lists,
 * the total and the echoed request type. Several callbacks are named differently from their
 * counterparts on IBRQProtocolDelegate (onUserRegistResult for onRegisterResult, onTransferResult
 * for sellDebtResult), so the two cannot be matched by name alone.
 */
#pragma once

#include "core/protocol/LoginAnswer.h"

#include "core/protocol/ProtocolRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the service facade needs of the user model: its login state and
// account for the local checks, and the replies it routes to it (on the main
// queue, the result first).
class IQVUserModel {
public:
    using Result = std::shared_ptr<RequestResult>;
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~IQVUserModel() = default;

    virtual bool isLogin() const = 0;
    virtual bool isAuthenticated() const = 0;
    // Null before the first account reply and after logout.
    virtual std::shared_ptr<AccountInfo> getAccountInfo() const = 0;

    // Access and account
    virtual void onGetVerifyCodeResult(const Result& result) = 0;
    virtual void onUserRegistResult(const Result& result) = 0;
    virtual void onUserResetResult(const Result& result) = 0;
    virtual void onModifyPasswordResult(const Result& result) = 0;
    // answer.login is the number login() returned for that request; comparing the two lets an
    // implementation tell the latest login's answer from one it has since withdrawn.
    virtual void onLoginResult(const Result& result, const LoginAnswer& answer) = 0;
    // oldUrl is the url given to reloginForRequest, echoed back; updatedUrl is none whenever the
    // renewal failed.
    virtual void onRequestUrlUpdateResult(const Result& result, const std::string& oldUrl,
                                          const std::optional<std::string>& updatedUrl) = 0;
    virtual void onQueryMyAccountInfoResult(const Result& result, const std::shared_ptr<AccountInfo>& info) = 0;
    virtual void onQueryResultAccountBalance(const Result& result, const std::shared_ptr<BalanceInfo>& balance) = 0;

    // Own investments per status and own debts per category
    virtual void onQueryResultInvestList(const Result& result, std::int64_t status, std::int32_t totalCount,
                                         const List<InvestInfo>& investList, std::int64_t type) = 0;
    // flag is the statuses bit set given to queryMyDebt and echoed back, not the single status
    // value the server was sent.
    virtual void onQueryResultAttronList(const Result& result, std::uint64_t flag, std::int32_t totalCount,
                                         const List<DebtTradeInfo>& attronList, std::int64_t type) = 0;

    // Simple paged lists
    virtual void onQueryMyFundsFlowResult(const Result& result, std::int32_t totalCount,
                                          const List<FundsFlow>& list, std::int64_t requestType) = 0;
    virtual void onQueryMyRedEnvelopeListResult(const Result& result, std::int32_t totalCount,
                                                const List<RedEnvelope>& list, std::int64_t requestType) = 0;
    virtual void onQueryMyPointListResult(const Result& result, std::int32_t totalCount,
                                          const List<PointRecord>& list, std::int64_t requestType) = 0;
    virtual void onQueryProductListResult(const Result& result, std::int32_t totalCount,
                                          const List<GoodsInfo>& list, std::int64_t requestType) = 0;
    virtual void onQueryMessageCountResult(const Result& result, std::int32_t totalCount,
                                           const List<MessageInfo>& list, std::int64_t requestType) = 0;

    // Single records and actions
    virtual void onQueryMyPointResult(const Result& result, const std::shared_ptr<UserPoint>& info) = 0;
    // sysConfigs is null when the reply failed, as for the other single-record callbacks here.
    virtual void onQueryResultSysConfigs(const Result& result, const std::shared_ptr<SystemConfigs>& sysConfigs) = 0;
    // count is 0 when the reply failed.
    virtual void onQueryUnReadMessageCount(const Result& result, std::int32_t count) = 0;
    virtual void onQueryInviteCode(const Result& result, const std::shared_ptr<InviteCode>& code) = 0;
    virtual void onQueryInviteFriendListResult(const Result& result, const std::shared_ptr<InviteInfo>& info) = 0;
    virtual void onExchangeResult(const Result& result) = 0;
    virtual void onSendReadMessageId(const Result& result) = 0;
    virtual void onDeleteMessage(const Result& result) = 0;
    // debtId echoes the id given to sellDebt or undoDebtSell, so a result can be tied to its debt;
    // detbId below plays the same part for the undo.
    virtual void onTransferResult(const Result& result, std::int32_t debtId) = 0;
    virtual void onTransferUndoResult(const Result& result, std::int32_t detbId) = 0;
};
