#pragma once

#include "core/models/paging/LatestRequests.h"
#include "core/models/paging/PagedList.h"
#include "core/models/user/CountdownTimerMonitor.h"
#include "core/models/user/QVNullObject.h"
#include "core/protocol/IQVUserModel.h"
#include "platform/base/RunLoop.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class BRQService;

// The one model of the logged-in user, made once at start-up on the service
// facade and kept for the life of the process. It turns the screens'
// requests into service calls, keeps the user's state from the replies,
// stores what must survive a restart in the settings store and announces
// every reply with a notification.
//
// QVUserModel.cpp: login state, access operations, the verification-code
// countdown, account and balance, page addresses.
// QVUserModelLists.cpp: the user's own paged lists, single records and
// actions.
//
// Main queue only.
class QVUserModel final : public IQVUserModel, public std::enable_shared_from_this<QVUserModel> {
public:
    // Keeps the facade, registers with it and logs out on `user_kickout`.
    static std::shared_ptr<QVUserModel> create(std::shared_ptr<BRQService> service);
    ~QVUserModel() override;

    QVUserModel(const QVUserModel&) = delete;
    QVUserModel& operator=(const QVUserModel&) = delete;

    // ---- Login state and access (QVUserModel.cpp) ----

    // `password` is already in its cipher form. A login under a name that is
    // not the held user's (another person at the unlock screen, the login
    // after a registration or a reset) first ends the held session as a
    // logout does; the notice then carries `another_login`, so the flow in
    // which that login runs stays on screen. A login under the held user's
    // name (the unlock, a login sent again) keeps his session while its
    // answer is awaited; if the platform answers with another user, the held
    // session ends then.
    // Only the latest login is waited for: a new one withdraws those still on
    // their way, and so do cancelLogin() and every end of a session; a
    // withdrawn login's answer changes nothing and posts nothing. Answers the
    // login's number, which its `user_login` notice carries (`key_login`).
    std::uint64_t onUserLogin(const std::string& loginName, const std::string& password);
    // The person left the screen of login `login`: when it is still on its
    // way, it is withdrawn.
    void cancelLogin(std::uint64_t login);
    // The passwords below are plain; they are enciphered before they leave.
    // Each of these calls answers the number of its request, which the
    // notice of its answer names (`key_request`); a request that could not
    // be sent is numbered too, and its failure announced a moment later.
    //
    // Each registration keeps its own phone number and password for the
    // login that follows its success; its notice then names that login
    // (`key_login`). A login sent meanwhile, or cancelRegist(), gives that
    // login up: the registration's late success logs nobody in.
    std::uint64_t onUserRegist(const std::string& phoneNumber, const std::string& password,
                               const std::string& verifyCode);
    // The person left the screen of registration `registration`.
    void cancelRegist(std::uint64_t registration);
    std::uint64_t onUserReset(const std::string& phoneNumber, const std::string& password,
                              const std::string& verifyCode);
    // Every change's success logs out, whichever screen sent it.
    std::uint64_t modifyPassword(const std::string& oldPassword, const std::string& newPassword);
    // aim kAimRegistration or kAimReset. 0 when nothing was sent: no phone,
    // or a registration code while the countdown runs. Any other aim first
    // stops a running countdown. Codes are kept by phone number and aim: a
    // success is taken unless one asked later for the same number and aim
    // was taken already, and only the code held (the number and aim last
    // asked) runs the countdown; a failure ends nothing that came. The
    // notice names the number (`phone_number`) and the aim
    // (`verifycode_aim`).
    std::uint64_t getVerifyCode(const std::optional<std::string>& phoneNumber,
                                const std::optional<std::string>& password, std::int64_t aim);
    static constexpr std::int64_t kAimRegistration = 1;
    static constexpr std::int64_t kAimReset = 2;
    // Forgets the user, every per-user list and the session layer's session,
    // login name and password; sends nothing. Also run on `user_kickout`.
    void logout();
    // The same, asked by the person on the page in front, which stays: the
    // notice carries `page_stays`.
    void logoutStayingOnPage();
    // Answers the number of the request.
    std::uint64_t queryMyAccountInfo();
    void queryMyAccountBalance();
    // After a user-name login: the account's phone number becomes the key of
    // the user's settings and the password is stored under it. Refused (and
    // logged) when the account holds no valid phone number.
    void convertUsernamePatterlockToPhonenumberStore();
    void updateRequestUrl(const std::string& url);
    void setGeTuiToken(const std::optional<std::string>& token);
    void setDelegate(const std::shared_ptr<CountdownTimerMonitor>& delegate);

    bool isLogin() const override;
    bool isAuthenticated() const override;
    std::shared_ptr<AccountInfo> getAccountInfo() const override;
    std::shared_ptr<AccountInfo> userAccountInfo() const { return getAccountInfo(); }
    std::optional<std::string> getUserNameWithNoAccountInfo() const;
    std::uint64_t getCountdownCounter() const;
    bool isRegisting() const;
    bool isResetingPassword() const;
    std::optional<std::string> getTempPhoneNumber() const;
    std::optional<std::string> getTempPassWord() const;

    // Page addresses: the facade's answer, none without a session.
    std::optional<std::string> queryIdentityRecognizeWebSite(const std::string& realName, const std::string& idCard);
    std::optional<std::string> queryRechargeWebSite(double amount);
    std::optional<std::string> queryCashWebSite(double amount);
    std::optional<std::string> queryBindCardWebSite();
    std::optional<std::string> quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId);

    void onGetVerifyCodeResult(const Result& result) override;
    void onUserRegistResult(const Result& result) override;
    void onUserResetResult(const Result& result) override;
    void onModifyPasswordResult(const Result& result) override;
    void onLoginResult(const Result& result, const LoginAnswer& answer) override;
    void onRequestUrlUpdateResult(const Result& result, const std::string& oldUrl,
                                  const std::optional<std::string>& updatedUrl) override;
    void onQueryMyAccountInfoResult(const Result& result, const std::shared_ptr<AccountInfo>& info) override;
    void onQueryResultAccountBalance(const Result& result, const std::shared_ptr<BalanceInfo>& balance) override;

    // ---- Own lists, single records and actions (QVUserModelLists.cpp) ----

    // Simple lists, 12 a page; `more` false asks the first page.
    void queryMyFundsFlow(bool more, std::int32_t recordType, std::int32_t timeType);
    void queryMyRedEnvelopeList(bool more, std::int64_t status);
    void queryMyPointList(bool more);
    void queryProductList(bool more);
    void queryMessageList(bool more);
    // Forgets the points history (the summary stays), so that the next
    // points screen starts from an empty list.
    void emptyMyPointList();

    const List<FundsFlow>& fundsFlowList() const;
    const List<RedEnvelope>& redEnvelopeList() const;
    const List<PointRecord>& myPointList() const;
    const List<GoodsInfo>& pointShopList() const;
    const List<MessageInfo>& messageLise() const;
    std::int64_t totalFundsFlow() const;
    std::int64_t totalRedEnvelope() const;
    std::int64_t totalPointList() const;
    std::int64_t totalPointGoods() const;
    std::int64_t totalMessage() const;
    bool hasMoreFundsFlow() const;
    bool hasMoreRedEnvelope() const;
    bool hasMorePointList() const;
    bool hasMorePointGoods() const;
    bool hasMoreMessage() const;
    // True only while the `message_list` of a refused delete is being
    // delivered, so an observer can tell it from a failed page.
    bool isMessageDeleteRefused() const { return messageDeleteRefused_; }

    // Own investments per status and own debts per category; requestType 1
    // asks the next page, anything else the first.
    void queryMyInvestList(std::int64_t status, std::int64_t requestType);
    void queryMyAttornList(std::int64_t category, std::int64_t requestType);
    // The cached records, or none while the list holds no record.
    std::optional<List<InvestInfo>> getMyInvestList(std::int64_t status) const;
    std::optional<List<DebtTradeInfo>> getMyAttornList(std::int64_t category) const;
    bool hasMoreInvestData(std::int64_t status) const;
    bool hasMoreAttornData(std::int64_t category) const;
    // The category-1 debt whose debt id is `debtId`, or null.
    std::shared_ptr<DebtTradeInfo> getCanTransferDebt(std::int32_t debtId) const;

    // The actions answer the number of their request, which their notice
    // names (`key_request`): the screen that acted takes its own answer.
    std::uint64_t sellDebt(std::int32_t debtId, double discount);
    std::uint64_t undoDebtSell(std::int32_t debtId);
    void querySystemConfig();
    void queryMyPoints();
    std::uint64_t exchange(std::int32_t goodsId);
    void queryUnreadMessageCount();
    void sendReadMessageId(std::int32_t messageId);
    void messageDelete(std::int64_t index);
    void sendDeleteMessage(std::int32_t messageId);
    // Answers the number of the request.
    std::uint64_t queryInvitedFriendList();
    // The share texts; their notice names the kind (`invite_code_type`).
    void queryShareInviteCode();
    void queryShareInvestCode();
    static constexpr std::int64_t kInvitationCode = 1;
    static constexpr std::int64_t kInvestShareCode = 2;

    std::shared_ptr<UserPoint> userPoint() const;
    std::shared_ptr<InviteInfo> inviteFriendsInfo() const;
    std::shared_ptr<InviteCode> inviteCode() const;
    std::shared_ptr<SystemConfigs> sysConfigs() const;
    std::int64_t unreadMessageCount() const;

    void onQueryResultInvestList(const Result& result, std::int64_t status, std::int32_t totalCount,
                                 const List<InvestInfo>& investList, std::int64_t type) override;
    void onQueryResultAttronList(const Result& result, std::uint64_t flag, std::int32_t totalCount,
                                 const List<DebtTradeInfo>& attronList, std::int64_t type) override;
    void onQueryMyFundsFlowResult(const Result& result, std::int32_t totalCount, const List<FundsFlow>& list,
                                  std::int64_t requestType) override;
    void onQueryMyRedEnvelopeListResult(const Result& result, std::int32_t totalCount,
                                        const List<RedEnvelope>& list, std::int64_t requestType) override;
    void onQueryMyPointListResult(const Result& result, std::int32_t totalCount, const List<PointRecord>& list,
                                  std::int64_t requestType) override;
    void onQueryProductListResult(const Result& result, std::int32_t totalCount, const List<GoodsInfo>& list,
                                  std::int64_t requestType) override;
    void onQueryMessageCountResult(const Result& result, std::int32_t totalCount, const List<MessageInfo>& list,
                                   std::int64_t requestType) override;
    void onQueryMyPointResult(const Result& result, const std::shared_ptr<UserPoint>& info) override;
    void onQueryResultSysConfigs(const Result& result, const std::shared_ptr<SystemConfigs>& sysConfigs) override;
    void onQueryUnReadMessageCount(const Result& result, std::int32_t count) override;
    void onQueryInviteCode(const Result& result, const std::shared_ptr<InviteCode>& code) override;
    void onQueryInviteFriendListResult(const Result& result, const std::shared_ptr<InviteInfo>& info) override;
    void onExchangeResult(const Result& result) override;
    void onSendReadMessageId(const Result& result) override;
    void onDeleteMessage(const Result& result) override;
    void onTransferResult(const Result& result, std::int32_t debtId) override;
    void onTransferUndoResult(const Result& result, std::int32_t detbId) override;

private:
    explicit QVUserModel(std::shared_ptr<BRQService> service);

    // Logs "<what failed>, error:<code>, message:<message> [<file>:<line>]";
    // `format` takes the code and the server's message.
    static void logFailure(const char* format, const Result& result, std::string_view sourceFile, int line);

    // One status's (or category's) cached pages; the marker is set once a
    // reply showed that no further page exists.
    template <class T>
    struct MarkedList {
        List<T> records;
        std::optional<QVNullObject> endMarker;
        PageCursor cursor{12};
        PageRequests requests;
    };

    std::shared_ptr<BRQService> service_;

    // ---- Login state (QVUserModel.cpp) ----
    // anotherUser: the platform answered a login with another user than the
    // one whose session was held; the session layer holds the new session
    // already and is not reset.
    enum class SessionEnd { logout, logoutStayingOnPage, anotherLogin, anotherUser };
    // What every logout does. Before another login the stored phone number
    // stays: the lock is still its owner's until that login succeeds.
    void endSession(SessionEnd how);
    // Whether `loginName` names the user whose session is held.
    bool holdsSessionOf(const std::string& loginName) const;
    // The countdown: a tick a second while the counter is above 0. Stopping
    // sets the counter to 0 and cancels the waiting tick.
    void startCountDownTimer();
    void stopCountDownTimer();
    void onCountdownTick();

    // The figures asked again and again: an answer is taken unless the
    // answer to a later request of the figure was taken already; each is
    // announced, so that whoever waits for it hears of it. `balance` is the
    // available balance, the frozen amount and the total, which the account
    // writes too: the answer of either kind sent last among those taken
    // holds them.
    enum class Figure { account, balance, points, unreadMessages, invitedFriends, systemConfigs };
    void askedFigure(Figure figure);
    // Whether the answer being read is taken; logs the one dropped.
    bool takesAnswer(Figure figure);
    // The account answered, taken: held, with the balance figures of the
    // newest answer.
    void takeAccount(const std::shared_ptr<AccountInfo>& info);
    LatestRequests<Figure> figureRequests_;
    // A code is for a phone number and an aim.
    using CodeKey = std::pair<std::string, std::int64_t>;
    // The code asked last, while its number is held.
    std::optional<CodeKey> heldCode() const;
    LatestRequests<CodeKey> codeRequests_;

    bool isLogin_ = false;
    // The number of the login waited for (0: none).
    std::uint64_t loginWaited_ = 0;
    // The user id the platform gave with the held session.
    std::optional<std::string> sessionUserId_;
    // The registrations on their way, by request: each one's phone number
    // and plain password, for the login after its success.
    struct Registration {
        std::string phoneNumber;
        std::string password;
    };
    std::map<std::uint64_t, Registration> registrations_;
    // The names under which the held session's user logs in: the one his
    // login was sent with, the stored phone number it keys, and the phone
    // number and user name of his account.
    std::set<std::string> sessionNames_;
    std::optional<std::string> phoneNumber_;
    std::optional<std::string> userName_;
    std::optional<std::string> passWord_;
    std::optional<std::string> userNameInMore_;
    std::optional<std::string> tempPhoneNumber_;
    std::optional<std::string> tempPassWord_;
    std::int64_t getVerifyCodeAim_ = 0;
    std::uint64_t countdownCounter_ = 0;
    std::weak_ptr<CountdownTimerMonitor> delegate_;
    std::shared_ptr<AccountInfo> userAccountInfo_;
    std::optional<std::string> geTuiToken_;
    base::DelayedCall countdownTick_;

    // ---- Own lists (QVUserModelLists.cpp) ----
    // Forgets every per-user list, record and counter (logout, kick-out).
    void clearOwnData();
    // A success while a user is logged in: its data is stored.
    bool keepsUserReply(const Result& result) const;
    void emptyTransferCategories();
    // The ids by which a page skips the records that a list already holds.
    static std::int64_t messageIdOf(const MessageInfo& message);
    static std::int64_t goodsIdOf(const GoodsInfo& goods);

    PagedList<FundsFlow> fundsFlow_{12};
    PagedList<RedEnvelope> redEnvelopes_{12};
    PagedList<PointRecord> points_{12};
    PagedList<GoodsInfo> goods_{12, goodsIdOf};
    PagedList<MessageInfo> messages_{12, messageIdOf};
    std::map<std::int64_t, MarkedList<InvestInfo>> myInvestDict_;
    std::map<std::int64_t, MarkedList<DebtTradeInfo>> myAttornDict_;
    std::shared_ptr<UserPoint> userPoint_;
    std::shared_ptr<InviteInfo> inviteFriendsInfo_;
    std::shared_ptr<InviteCode> inviteCode_;
    std::shared_ptr<SystemConfigs> sysConfigs_;
    std::int64_t unreadMessageCount_ = 0;
    bool messageDeleteRefused_ = false;
    // Requests whose replies do not name them, sent one at a time: the first
    // is on its way, the others wait. Ids of messages to mark read, types of
    // share texts.
    std::vector<std::int32_t> readMessageIds_;
    std::vector<std::int32_t> deleteMessageIds_; // every page is applied with them
    std::vector<std::int64_t> inviteCodeTypes_;
    // Messages deleted or marked read here while a page of messages was on
    // its way: that page, asked before the change, is applied with it.
    std::set<std::int32_t> deletedDuringPage_;
    std::set<std::int32_t> readDuringPage_;
};
