/*
 * Tests the login side of QVUserModel: its weak registration with the service facade, how a login
 * stores the phone number, password and user-name mapping, failed logins, and the account and
 * balance queries that follow. It also covers logout and kick-out, a login under another name
 * ending the held session, user ids in statistics events, page addresses that need a session, and
 * moving a user-name pattern-lock store to the phone number. Tests drive the model against the
 * simulated server from UserModelAccessTest and wait for notifications with PostRecorder or
 * PostOrder. They then check QVSettings, the keychain, the HTTP session state and the log.
 * Parameterised suites run one body over several inputs.
 */
#include "tests/core/models/user/QVUserModelAccessTest.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVSettings.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/records/AssetInfo.h"
#include "core/models/records/BalanceInfo.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <ostream>

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

class UserModelLoginTest : public UserModelAccessTest {};

TEST_F(UserModelLoginTest, RegistersWithTheFacadeLoggedOutAndIsHeldWeakly) {
    // The facade hands out the same model, yet holds it weakly.
    EXPECT_EQ(service->userModel(), model);
    EXPECT_FALSE(model->isLogin());
    EXPECT_FALSE(model->getAccountInfo());
    EXPECT_EQ(model->getCountdownCounter(), 0u);

    // Neither the facade nor the kick-out subscription keeps it alive.
    std::weak_ptr<QVUserModel> weak = model;
    // Once the test drops its shared_ptr the model is gone, which shows no other owner keeps it
    // alive.
    model.reset();
    EXPECT_TRUE(weak.expired());
    PostRecorder logout(std::string(Name::user_logout));
    // A kick-out posted after the model is gone produces no logout notice.
    QVNotificationHelper::notify(Name::user_kickout, nullptr);
    EXPECT_EQ(logout.count(), 0u);
}

struct IdentityCase {
    // The login name that is sent; it is also the key looked up in the name-to-phone mapping.
    const char* name;
    std::optional<std::string> knownPhoneOfName; // mapping stored before the login
    std::optional<std::string> currentPhone;     // after the login reply
    bool passwordStored;                         // under the current phone
    std::optional<std::string> demoMappedTo;     // "demo" after the account reply
};

// How a case shows in test listings (the default would print its bytes).
void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.name << (c.knownPhoneOfName ? " mapped" : "");
}

class UserModelLoginIdentityTest : public UserModelAccessTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(UserModelLoginIdentityTest, LoginStoresTheIdentity) {
    const auto& c = GetParam();
    if (c.knownPhoneOfName) {
        // The mapping is written by making the phone current, saving c.name under it and then
        // clearing the current phone, so the login starts with no current user.
        QVSettings::saveUserPhonenumber(c.knownPhoneOfName);
        QVSettings::savePhonenumberByUserName(std::string(c.name));
        QVSettings::saveUserPhonenumber(std::nullopt);
    }

    loginAndSettle(c.name, "Secret123");

    EXPECT_TRUE(model->isLogin());
    EXPECT_EQ(model->getUserNameWithNoAccountInfo(), c.name);
    const auto sent = sim->lastRequest("login");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->params.value("loginname", ""), c.name);
    EXPECT_EQ(sent->params.value("password", ""), cipherOf("Secret123"));
    EXPECT_EQ(QVSettings::getUserPhonenumber(), c.currentPhone);
    if (c.passwordStored) {
        EXPECT_EQ(keychain->items().size(), 1u);
        // The cipher password is stored under "PASSWORD_" plus the current phone.
        EXPECT_EQ(keychain->secret("PASSWORD_" + *c.currentPhone), cipherOf("Secret123"));
    } else {
        EXPECT_TRUE(keychain->items().empty());
    }
    // The account reply maps the demo user name to a phone only in the cases that expect it.
    EXPECT_EQ(QVSettings::getPhonenumberByUserName(std::string(kDemoUserName)), c.demoMappedTo);
    ASSERT_TRUE(model->getAccountInfo());
    EXPECT_EQ(model->getAccountInfo()->userName, kDemoUserName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UserModelLoginIdentityTest,
    ::testing::Values(IdentityCase{"13800000000", std::nullopt, "13800000000", true, "13800000000"},
                      IdentityCase{"15912345678", std::nullopt, "15912345678", true, "15912345678"},
                      IdentityCase{"demo", "13900000000", "13900000000", true, "13900000000"},
                      // Unknown user name: it keys the settings itself, no
                      // password is stored and the account reply maps nothing.
                      IdentityCase{"demo", std::nullopt, "demo", false, std::nullopt},
                      // 11 digits, but not a phone number.
                      IdentityCase{"12800000000", std::nullopt, "12800000000", false, std::nullopt}));

class UserModelFailedLoginTest : public UserModelAccessTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UserModelFailedLoginTest, PostsAndLeavesTheState) {
    // The parameter decides whether a session is already held when the failed login arrives.
    const bool loggedInBefore = GetParam();
    if (loggedInBefore) loginAndSettle(kDemoPhone, "Secret123");
    const auto accountRequests = sim->requests("getMyAccount").size();
    PostRecorder login(std::string(Name::user_login));
    LogCapture log;

    sim->queueReply("login", {{"statusCode", 1}, {"statusMessage", "密码错误"}});
    // The held user's own name: another's would end his session first.
    model->onUserLogin(kDemoPhone, cipherOf("Wrong123"));
    ASSERT_TRUE(await([&] { return login.count() == 1; }));

    EXPECT_EQ(codeOf(login.last()), 1);
    // A failed login (status 1) leaves the login state, the current phone and the keychain as they
    // were.
    EXPECT_EQ(model->isLogin(), loggedInBefore);
    EXPECT_EQ(QVSettings::getUserPhonenumber(), loggedInBefore ? std::optional<std::string>(kDemoPhone) : std::nullopt);
    EXPECT_EQ(keychain->items().size(), loggedInBefore ? 1u : 0u);
    syncWithServer();
    // No account query follows a failed login.
    EXPECT_EQ(sim->requests("getMyAccount").size(), accountRequests);
    EXPECT_THAT(log.take(), ContainsRegex(R"(User login failed, error:1, message:密码错误 \[QVUserModel\.cpp:[0-9]+\])"));
}

INSTANTIATE_TEST_SUITE_P(LoggedInBefore, UserModelFailedLoginTest, ::testing::Bool());

class UserModelLoginRequestsTest : public UserModelAccessTest, public ::testing::WithParamInterface<bool> {};

// The account reply asks the balance once more; a failed one does not.
TEST_P(UserModelLoginRequestsTest, AccountAndBalanceThenBalanceAfterTheAccount) {
    const bool accountAnswers = GetParam();
    // The login asks for the balance once, and a successful account reply asks once more, giving 2
    // queries, or 1 when the account reply fails.
    const std::size_t balanceRequests = accountAnswers ? 2 : 1;
    if (!accountAnswers) sim->queueReply("getMyAccount", {{"statusCode", 7}, {"statusMessage", "忙"}});
    PostRecorder account(std::string(Name::user_account));
    PostRecorder balance(std::string(Name::account_balance_updated));
    LogCapture log;

    model->onUserLogin(kDemoPhone, cipherOf("Secret123"));
    ASSERT_TRUE(await([&] { return balance.count() == balanceRequests && account.count() == 1; }));
    syncWithServer();

    EXPECT_EQ(sim->requests("getMyAccount").size(), 1u);
    EXPECT_EQ(sim->requests("start-queryMoney").size(), balanceRequests);
    EXPECT_EQ(balance.count(), balanceRequests);
    EXPECT_EQ(codeOf(account.last()), accountAnswers ? 0 : 7);
    if (accountAnswers) {
        // The balance reply lands in the account's asset record.
        const auto asset = model->getAccountInfo()->assetInfo();
        // The reply's balance of 12345.67 and frozen 1000 give a total asset equal to their sum,
        // 13345.67.
        EXPECT_DOUBLE_EQ(asset->balance, 12345.67);
        EXPECT_DOUBLE_EQ(asset->frozen, 1000.0);
        EXPECT_DOUBLE_EQ(asset->totalAsset, 13345.67);
        EXPECT_TRUE(model->isAuthenticated());
    } else {
        EXPECT_FALSE(model->getAccountInfo());
        EXPECT_FALSE(model->isAuthenticated());
        EXPECT_THAT(log.take(), ContainsRegex(R"(Query account info failed, error:7, message:忙 \[QVUserModel\.cpp:[0-9]+\])"));
    }
}

INSTANTIATE_TEST_SUITE_P(AccountAnswers, UserModelLoginRequestsTest, ::testing::Bool());

TEST_F(UserModelLoginTest, BalanceReplyWithoutAccountStoresNothingAndPosts) {
    PostRecorder balance(std::string(Name::account_balance_updated));
    auto info = std::make_shared<BalanceInfo>();
    info->avaiBalance = 10.0;
    LogCapture log;

    // Two replies arrive with no account info held: one succeeds with a balance and one fails with
    // -1 and no data.
    model->onQueryResultAccountBalance(result(0), info);
    model->onQueryResultAccountBalance(result(-1), nullptr);

    EXPECT_FALSE(model->getAccountInfo());
    EXPECT_EQ(balance.count(), 2u);
    // Both replies post account_balance_updated, and the last post, the one for the failure,
    // carries no object.
    EXPECT_EQ(balance.last().object, nullptr);
    EXPECT_THAT(log.take(), HasSubstr("Query account balance failed: -1"));
}

// Logout and kick-out forget the user and the session layer's session alike.
class UserModelLogoutTest : public UserModelAccessTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UserModelLogoutTest, ForgetsTheUserAndTheSession) {
    // When kickOut is set, an account reply with status -2 ends the session; otherwise logout()
    // ends it directly.
    const bool kickOut = GetParam();
    loginAndSettle(kDemoPhone, "Secret123");
    ASSERT_EQ(protocol->httpService()->sessionId(), kDemoSession);
    PostRecorder logout(std::string(Name::user_logout));

    if (kickOut) {
        sim->queueReply("getMyAccount", {{"statusCode", -2}});
        model->queryMyAccountInfo();
        ASSERT_TRUE(await([&] { return logout.count() == 1; }));
    } else {
        model->logout();
    }

    EXPECT_EQ(logout.count(), 1u);
    EXPECT_EQ(logout.last().object, nullptr);
    EXPECT_FALSE(model->isLogin());
    EXPECT_FALSE(model->getAccountInfo());
    EXPECT_EQ(model->getUserNameWithNoAccountInfo(), kDemoPhone);
    EXPECT_EQ(QVSettings::getUserPhonenumber(), std::nullopt);
    // The last login name stays, while the current phone is cleared.
    EXPECT_EQ(QVSettings::getLastLoginName(), kDemoPhone);
    // The stored password stays for the pattern unlock of that phone.
    EXPECT_EQ(keychain->secret(std::string("PASSWORD_") + kDemoPhone), cipherOf("Secret123"));
    const auto& session = *protocol->httpService();
    EXPECT_EQ(session.sessionId(), std::nullopt);
    EXPECT_EQ(session.loginName(), std::nullopt);
    EXPECT_EQ(session.password(), std::nullopt);

    // A command that needs a session is refused at once, nothing is sent.
    const auto accountRequests = sim->requests("getMyAccount").size();
    PostRecorder account(std::string(Name::user_account));
    // After the session ends, a command that needs one posts -6 and sends nothing.
    model->queryMyAccountInfo();
    ASSERT_TRUE(await([&] { return account.count() == 1; }));
    EXPECT_EQ(codeOf(account.last()), -6);
    syncWithServer();
    EXPECT_EQ(sim->requests("getMyAccount").size(), accountRequests);
}

INSTANTIATE_TEST_SUITE_P(KickOut, UserModelLogoutTest, ::testing::Bool());

// A login while a session is held: under another name (whoever calls the
// model's login, the registration included) it ends that session first,
// exactly as a logout does; under a name of the held user (the unlock, a
// login sent again) the session stays.
TEST_F(UserModelLoginTest, ALoginUnderAnotherNameEndsTheHeldSessionFirst) {
    // Each case logs in as the demo phone, fills the funds-flow list and then logs in as
    // described; ends tells whether the held session should be ended first.
    constexpr const char* kOtherPhone = "13900000000";
    struct Case {
        const char* what;
        std::function<void(QVUserModel&)> login;
        bool ends;
    };
    const std::vector<Case> cases{
        {"another phone", [](QVUserModel& m) { m.onUserLogin(kOtherPhone, cipherOf("Other123")); }, true},
        {"the registration of another phone",
         [](QVUserModel& m) { m.onUserRegist(kOtherPhone, "Other123", "123456"); }, true},
        {"the held phone", [](QVUserModel& m) { m.onUserLogin(kDemoPhone, cipherOf("Secret123")); }, false},
        {"the held account's user name", [](QVUserModel& m) { m.onUserLogin(kDemoUserName, cipherOf("Secret123")); },
         false},
    };
    sim->setReply("register", {{"statusCode", 0}, {"statusMessage", "注册成功"}});
    // The funds-flow reply holds one record, so a case can see whether the per-user list survives
    // the new login.
    sim->setReply("searchMoneyRecordList",
                  {{"statusCode", 0},
                   {"totalrows", 1},
                   {"moneyRecordList", Json::array({{{"recordtype", 1}, {"recordtypename", "充值"}, {"amount", "1"}}})}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loginAndSettle(kDemoPhone, "Secret123");
        model->queryMyFundsFlow(false, 0, 0);
        ASSERT_TRUE(await([&] { return !model->fundsFlowList().empty(); }));
        // A rise in the HTTP layer's user generation shows that the held user was ended.
        const auto generation = protocol->httpService()->userGeneration();
        const auto loginsSent = sim->requests("login").size();
        PostOrder order{Name::user_logout, Name::user_login};
        PostRecorder logout(std::string(Name::user_logout));

        c.login(*model);
        ASSERT_TRUE(await([&] { return !order.names().empty() && order.names().back() == Name::user_login; }));
        ASSERT_TRUE(awaitRequests("login", loginsSent + 1));
        if (c.ends) {
            EXPECT_EQ(order.names(), (std::vector<std::string>{std::string(Name::user_logout),
                                                                std::string(Name::user_login)}));
            ASSERT_EQ(logout.count(), 1u);
            // The logout notice carries the another_login flag in its userInfo.
            EXPECT_TRUE(base::valueFor(logout.last().userInfo, QVNotificationKey::another_login).toBool());
            EXPECT_GT(protocol->httpService()->userGeneration(), generation);
            EXPECT_TRUE(model->fundsFlowList().empty());
            EXPECT_EQ(sim->requests("login").back().params["loginname"], kOtherPhone);
        } else {
            EXPECT_EQ(logout.count(), 0u);
            EXPECT_EQ(protocol->httpService()->userGeneration(), generation);
            EXPECT_FALSE(model->fundsFlowList().empty());
        }
        EXPECT_TRUE(model->isLogin());
        // Each case ends logged out and synced, so the next case's login starts clean.
        model->logout();
        syncWithServer();
    }
}

// The statistics events carry the user id of the logged-in user: none
// before the login, and none again once he has logged out.
TEST_F(UserModelLoginTest, StatisticsCarryTheUserIdOfTheLoggedInUserOnly) {
    BRQStatistics::initialize(protocol);
    // The user id is cleared first, so the first event carries none.
    BRQStatistics::setUserID(std::nullopt);
    sim->setReply("sendLoginDataLog", {{"statusCode", 0}});
    std::size_t events = 0;
    // One at a time: events in flight together may reach the server in any
    // order.
    const auto sendEvent = [&] {
        BRQStatistics::sendEvent(QVStatsActions::MoreLogout);
        ASSERT_TRUE(awaitRequests("sendLoginDataLog", ++events));
    };
    sendEvent();
    loginAndSettle(kDemoPhone, "Secret123");
    sendEvent();
    model->logout();
    ASSERT_FALSE(model->isLogin());
    sendEvent();
    BRQStatistics::initialize(nullptr);

    std::vector<std::string> users;
    // A request without a userId shows as "?". The expected list is the demo user's id only for
    // the event sent while logged in.
    for (const auto& request : sim->requests("sendLoginDataLog")) users.push_back(request.params.value("userId", "?"));
    EXPECT_EQ(users, (std::vector<std::string>{"", "10001", ""}));
}

TEST_F(UserModelLoginTest, PageAddressesNeedASession) {
    using Getter = std::optional<std::string> (*)(QVUserModel&);
    // Captureless lambdas convert to the Getter function pointer type.
    const std::pair<const char*, Getter> getters[] = {
        {"identity", [](QVUserModel& m) { return m.queryIdentityRecognizeWebSite("张三", "110101199001011234"); }},
        {"recharge", [](QVUserModel& m) { return m.queryRechargeWebSite(100.0); }},
        {"cash", [](QVUserModel& m) { return m.queryCashWebSite(100.0); }},
        {"bind card", [](QVUserModel& m) { return m.queryBindCardWebSite(); }},
        {"agreement", [](QVUserModel& m) { return m.quaryInvestProtocolWithLoanInvestorId("77"); }},
    };
    // Without a session every getter returns nullopt.
    for (const auto& [label, get] : getters) EXPECT_EQ(get(*model), std::nullopt) << label;

    loginAndSettle(kDemoPhone, "Secret123");
    for (const auto& [label, get] : getters) {
        const auto url = get(*model);
        ASSERT_TRUE(url) << label;
        // With a session each address carries the session id.
        EXPECT_THAT(*url, HasSubstr(kDemoSession)) << label;
    }

    model->logout();
    for (const auto& [label, get] : getters) EXPECT_EQ(get(*model), std::nullopt) << label;
}

TEST_F(UserModelLoginTest, PageSessionRenewalPostsTheAddressesOnSuccessOnly) {
    PostRecorder updated(std::string(Name::update_url_result));

    // A direct success posts update_url_result with the old and the new address in its userInfo.
    model->onRequestUrlUpdateResult(result(0), "http://a/start-x?sessionId=1", "http://a/start-x?sessionId=2");
    ASSERT_EQ(updated.count(), 1u);
    EXPECT_EQ(codeOf(updated.last()), 0);
    const auto& info = updated.last().userInfo;
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info.at("old_url").toString(), "http://a/start-x?sessionId=1");
    EXPECT_EQ(info.at("updated_url").toString(), "http://a/start-x?sessionId=2");

    // Through the stack: an address that is not the platform's is refused.
    model->updateRequestUrl("http://example.com/page");
    ASSERT_TRUE(await([&] { return updated.count() == 2; }));
    // An address that is not the platform's comes back as -8 with an empty userInfo.
    EXPECT_EQ(codeOf(updated.last()), -8);
    EXPECT_TRUE(updated.last().userInfo.empty());
}

// A user who logged in by user name makes the phone number the key of the
// settings when setting a pattern lock - only with a real phone number.
class UserModelConversionTest : public UserModelAccessTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UserModelConversionTest, UserNameStoreBecomesThePhoneNumberStore) {
    // The account reply carries this phone number; only kDemoPhone is a real one, while "" and
    // "12345" are not.
    const std::string accountPhone = GetParam();
    const bool valid = accountPhone == kDemoPhone;
    sim->queueReply("getMyAccount",
                    {{"statusCode", 0}, {"loginname", kDemoUserName}, {"phonenumber", accountPhone}, {"isrealname", 1}});
    loginAndSettle(kDemoUserName, "Secret123");
    // A user-name login keys the settings under the user name and stores no keychain password yet.
    ASSERT_EQ(QVSettings::getUserPhonenumber(), kDemoUserName);
    ASSERT_TRUE(keychain->items().empty());
    LogCapture log;

    model->convertUsernamePatterlockToPhonenumberStore();

    if (valid) {
        EXPECT_EQ(QVSettings::getUserPhonenumber(), accountPhone);
        EXPECT_EQ(QVSettings::getPhonenumberByUserName(std::string(kDemoUserName)), accountPhone);
        // A successful conversion stores the cipher password under the phone number and maps the
        // user name to it.
        EXPECT_EQ(QVSettings::getUserPassword(), cipherOf("Secret123"));
        EXPECT_EQ(keychain->items().size(), 1u);
    } else {
        // With an unusable phone number nothing moves, and an error naming the phone number is
        // logged.
        EXPECT_EQ(QVSettings::getUserPhonenumber(), kDemoUserName);
        EXPECT_EQ(QVSettings::getPhonenumberByUserName(std::string(kDemoUserName)), std::nullopt);
        EXPECT_TRUE(keychain->items().empty());
        EXPECT_THAT(log.take(), ContainsRegex(R"(\[E\].*phone number.*\[QVUserModel\.cpp:[0-9]+\])"));
    }
}

INSTANTIATE_TEST_SUITE_P(AccountPhones, UserModelConversionTest, ::testing::Values("13800000000", "", "12345"));

} // namespace
