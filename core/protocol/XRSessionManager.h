#pragma once

#include "core/protocol/XRRequest.h"
#include "core/transport/QVHttpProxy.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


// Holds the login session of the platform server and applies its rules to
// every command: adds "sessionId" to the commands that need it (or refuses
// them with -6), maps transport codes and server statuses to result codes,
// drops replies of another session, renews an expired session by logging in
// again with the last credentials and resends the request, keeps requests
// that meet an expired session while a renewal runs, and announces a
// kick-out with `user_kickout`. It also builds the platform's page addresses
// with the session id in their query.
//
// Main queue only. Every request sent through post() ends exactly once for
// its block:
// - the mapped result code and the reply;
// - -6 at once when it needs a session and none is held;
// - -2 at once when there is no network;
// - -6 when its reply carries another session's id (the reply is dropped);
// - -6 when the user it was sent for has gone (resetSession()) or another
//   user's login has been answered meanwhile;
// - a login: -6 when a later login, or withdrawLogins(), withdrew it. Only
//   the answer to the latest login still on its way gives a session.
// A request that meets an expired session is answered once the renewal has
// ended (resent, or -6). Replies that arrive after the manager is gone are
// dropped.
class XRSessionManager : public std::enable_shared_from_this<XRSessionManager> {
public:
    using Json = nlohmann::json;
    using Block = XRRequest::Block;

    // sessionStatus values
    static constexpr std::int64_t kStatusNoSession = 0;
    static constexpr std::int64_t kStatusRenewing = 1;
    static constexpr std::int64_t kStatusValid = 2;

    static std::shared_ptr<XRSessionManager> create(std::shared_ptr<QVHttpProxy> httpService);
    ~XRSessionManager();
    XRSessionManager(const XRSessionManager&) = delete;
    XRSessionManager& operator=(const XRSessionManager&) = delete;

    // Sends one command under the session rules. `params` is copied, so the
    // caller's dictionary never gets "sessionId".
    void post(const std::string& messageId, const Json& params, Block result);
    // Sends a prepared request to its command URL and applies the reply rules.
    void post(const std::shared_ptr<XRRequest>& request);

    // Transport code and reply -> result code (shows the network-error toast
    // on -2).
    std::int32_t getResult(std::int32_t code, const Json& response) const;

    // Logs in again with the held name and password; the block gets the
    // transport's code and reply unchanged. A renewal that starts while one is
    // running waits for that one and gets its answer.
    void refetchSession(Block result);

    // Renews the session for a page of the platform and answers 0 with
    // {"url": the address with its new session id}, -8 when no such address
    // results (or the address is not one of the platform's pages), or -6 when
    // the renewal fails. Like every renewal, a successful one sends the
    // requests that waited for it.
    void reloginForRequest(const std::string& url, Block result);
    // The page address with the value of its "sessionId" pair replaced by the
    // held session id; none for an address that is not the platform's, that
    // has no such pair, or when no session id is held.
    std::optional<std::string> updateURLSessionID(const std::string& url) const;

    // The user has gone (logout, kick-out): forgets the credentials and the
    // session id (status 0), answers every waiting request and the renewal
    // under way with -6. The commands sent for the user (with a session, or
    // the login) that are still on their way are answered -6 now and their
    // replies dropped when they come; form posts and GETs of web paths are
    // answered -6 when their replies come. Whatever of them (and the
    // renewal's login) still waits in the transport is cancelled, so it never
    // goes out after the reset. None of it reaches the next user, and
    // nothing of it holds back the next user's requests.
    // A failed renewal forgets the session too, but a login sent before it
    // keeps its reply.
    void resetSession();
    // Nobody waits for the logins on their way any more (their screen was
    // left): each is answered -6 now, and a reply that still comes gives no
    // session. A new login does the same to the ones before it.
    void withdrawLogins();

    bool shouldAuthenticate(std::string_view messageId) const;
    static bool isLoginRequest(std::string_view messageId);

    static std::string getHttpUrl(std::string_view messageId);
    static std::string getWebUrl(std::string_view path);

    // The form POST of a web path with "sessionId" added; the block gets the
    // transport's code and reply unchanged (-6 at once without a session).
    void postWeb(const std::string& path, const Json& params, Block result);
    // GET of a web path with the session id in its query; the transport's code
    // unchanged (-6 at once without a session).
    void get(const std::string& path, Block result);

    // Page addresses of the platform, each with the session id in its query;
    // none when no session id is held. Every inserted value is
    // percent-encoded.
    std::optional<std::string> quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId) const;
    std::optional<std::string> queryIdentityRecognizeWebSite(const std::string& realName,
                                                             const std::string& idCard) const;
    std::optional<std::string> queryBindCardWebSite() const;
    std::optional<std::string> queryInvestmentUrl(std::int32_t loanId, const std::optional<std::string>& couponsId,
                                                  std::int64_t amount) const;
    std::optional<std::string> queryDebtWebSite(std::int64_t loanInvestorId) const;
    std::optional<std::string> resetPayPassword() const;
    std::optional<std::string> queryRechargeWebSite(double amount) const;
    std::optional<std::string> queryCashWebSite(double amount, std::int64_t maxCash, std::int64_t minCash,
                                                std::int32_t canCashCount) const;

    // Credentials of the last successful "login" (the password in the
    // enciphered form in which it was sent) and the current session id.
    const std::optional<std::string>& loginName() const { return loginName_; }
    const std::optional<std::string>& password() const { return password_; }
    const std::optional<std::string>& sessionId() const { return sessionId_; }
    std::int64_t sessionStatus() const { return sessionStatus_; }
    // Moved by every reset: what was sent before belongs to a user who has gone.
    std::uint64_t userGeneration() const { return userEpoch_; }
    // How many requests wait for the renewal under way to end.
    std::size_t pendingRequestCount() const { return pendingRequestList_.size(); }
    // How many of the user's commands, form posts and GETs of web paths are
    // sent and not answered yet.
    std::size_t userRequestsOnTheirWay() const {
        return userRequestsOnTheirWay_.size() + webRequestsOnTheirWay_.size();
    }
    // How many requests of any kind are on their way: the commands sent and
    // not answered yet (those that need no session too), the form posts and
    // GETs of web paths, a renewal's login and the requests that wait for it.
    std::size_t requestsOnTheirWay() const {
        return commandsOnTheirWay_ + webRequestsOnTheirWay_.size() + (runningRenewal_ != 0 ? 1 : 0) +
               pendingRequestList_.size();
    }

private:
    // One party waiting for the renewal under way: the public block gets the
    // transport's answer, an internal one whether the session was renewed.
    struct RenewalWaiter {
        Block raw;
        std::function<void(bool renewed)> done;
        // A request that met the expired session: `done` sends it again.
        bool resendsRequest = false;
    };
    using QueryItem = std::pair<std::string_view, std::string>;

    explicit XRSessionManager(std::shared_ptr<QVHttpProxy> httpService);

    // Whether the command is sent with the session: it is on the list and is
    // not the invitation code for sharing.
    bool needsSession(std::string_view messageId, const Json& params) const;
    bool isForAnEarlierUser(std::uint64_t epoch) const;
    void onReply(const std::shared_ptr<XRRequest>& request, std::uint64_t epoch, std::int32_t code,
                 const Json& reply);
    void takeLogin(const XRRequest& login, const Json& reply);
    void onExpired(const std::shared_ptr<XRRequest>& request);
    void sendNextPending();
    void failPendingRequests();
    // A command that is sent for the logged-in user (one that needs the
    // session, or the login).
    bool isForTheUser(const XRRequest& request) const;
    void answerUserRequestsOnTheirWay();
    // Answers each -6 now; a reply that still comes is dropped, and one that
    // waits in the transport never goes out.
    void endRequests(const std::vector<std::shared_ptr<XRRequest>>& requests);
    void startRenewal();
    void onRenewalReply(std::uint64_t renewal, std::int32_t code, const Json& reply);
    // Ends the renewal under way (a login or a reset replaced its session):
    // its waiters get -6 now, its answer is not taken, and its login is
    // cancelled in the transport.
    void endRenewal();
    void forgetSession();
    // The block of a form post or GET of a web path: the transport's answer,
    // or -6 when the user it was sent for has gone.
    // `sent`: the transport's id of the request, once it is known.
    Block webReply(std::shared_ptr<const QVHttpProxy::RequestId> sent, Block result);
    // Sends a form post or GET of a web path through `send` (given the block
    // for the transport) and keeps its id while it is on its way.
    void sendWeb(const std::function<QVHttpProxy::RequestId(Block)>& send, Block result);
    bool hasSessionId() const;
    std::optional<std::string> pageUrl(std::string_view path, std::initializer_list<QueryItem> query) const;

    std::shared_ptr<QVHttpProxy> httpService_;
    std::vector<std::string_view> authList_;
    std::vector<std::shared_ptr<XRRequest>> pendingRequestList_;
    // The user's commands sent and not answered yet.
    std::vector<std::shared_ptr<XRRequest>> userRequestsOnTheirWay_;
    // Every command handed to the transport whose reply has not come back.
    std::size_t commandsOnTheirWay_ = 0;
    // The transport's ids of the form posts and GETs of web paths on their way.
    std::vector<QVHttpProxy::RequestId> webRequestsOnTheirWay_;
    std::vector<RenewalWaiter> renewalWaiters_;
    // The renewal under way (0: none) and how many have started.
    std::uint64_t runningRenewal_ = 0;
    std::uint64_t renewalCount_ = 0;
    // The transport's id of the running renewal's login (0: none).
    QVHttpProxy::RequestId renewalTransportId_ = 0;
    // Moved by every reset: what was sent under an earlier value was sent
    // for a user who has gone.
    std::uint64_t userEpoch_ = 0;
    std::int64_t sessionStatus_ = kStatusNoSession;
    // The user id the platform gave with the session held; a login
    // answered with another one ends whatever was sent for this user.
    std::optional<std::string> userId_;
    std::optional<std::string> loginName_;
    std::optional<std::string> password_;
    std::optional<std::string> sessionId_;
};
