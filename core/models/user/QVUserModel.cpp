#include "core/models/user/QVUserModel.h"

#include "core/foundation/NSStringExt.h"
#include "core/foundation/QVCheckInfoUtils.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVSettings.h"
#include "core/foundation/RequestResult.h"
#include "core/models/records/AccountInfo.h"
#include "core/models/records/AssetInfo.h"
#include "core/models/records/BalanceInfo.h"
#include "core/protocol/BRQService.h"
#include "core/protocol/RequestResultCode.h"
#include "platform/base/RunLoop.h"

#include <chrono>
#include <string_view>
#include <utility>

namespace Name = QVNotificationName;
namespace Key = QVNotificationKey;

namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kCountdownSeconds = 60;

constexpr std::string_view baseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
constexpr std::string_view kSourceFile = baseName(__FILE__);

// The password in the form the server takes; none (and an error logged) when
// the cipher fails, so that nothing is sent.
std::optional<std::string> encipher(const std::string& password) {
    auto cipher = NSStringExt::desWithKey(password);
    if (!cipher) QVLog::error("Password cipher failed, nothing sent [%s:%d]", std::string(kSourceFile), __LINE__);
    return cipher;
}

} // namespace

std::shared_ptr<QVUserModel> QVUserModel::create(std::shared_ptr<BRQService> service) {
    std::shared_ptr<QVUserModel> model(new QVUserModel(std::move(service)));
    model->service_->setUserModel(model);
    QVNotificationHelper::addObserver(
        model, [weak = std::weak_ptr<QVUserModel>(model)](const base::Notification&) {
            if (auto self = weak.lock()) self->logout();
        },
        Name::user_kickout);
    return model;
}

void QVUserModel::logFailure(const char* format, const Result& result, std::string_view sourceFile, int line) {
    const std::string withSource = std::string(format) + " [%s:%d]";
    QVLog::error(withSource.c_str(), result ? result->result : 0, result ? result->message : std::string(),
                 std::string(sourceFile), line);
}

QVUserModel::QVUserModel(std::shared_ptr<BRQService> service) : service_(std::move(service)) {}
QVUserModel::~QVUserModel() = default;

// Requests

std::uint64_t QVUserModel::onUserLogin(const std::string& name, const std::string& cipher) {
    // Copies: the caller may pass fields of this model, which the end of a
    // held session clears.
    const std::string loginName = name, password = cipher;
    if (isLogin_ && !holdsSessionOf(loginName)) endSession(SessionEnd::anotherLogin);
    // A registration still on its way no longer logs in when it succeeds.
    registrations_.clear();
    userNameInMore_ = loginName;
    if (QVCheckInfoUtils::phoneNumCheckout(loginName)) {
        phoneNumber_ = loginName;
        userName_.reset();
    } else {
        userName_ = loginName;
        phoneNumber_.reset();
    }
    passWord_ = password;
    loginWaited_ = service_->login(loginName, password, geTuiToken_);
    return loginWaited_;
}

void QVUserModel::cancelLogin(std::uint64_t login) {
    if (login == 0 || login != loginWaited_) return;
    loginWaited_ = 0;
    service_->withdrawLogins();
}

std::uint64_t QVUserModel::onUserRegist(const std::string& phoneNumber, const std::string& password,
                                        const std::string& verifyCode) {
    const auto cipher = encipher(password);
    if (!cipher) return service_->failUnsent(Name::user_regist, RequestResultCode::TransportFailed);
    service_->registerUser(phoneNumber, *cipher, verifyCode);
    const std::uint64_t request = service_->lastRequest();
    registrations_[request] = Registration{phoneNumber, password};
    return request;
}

void QVUserModel::cancelRegist(std::uint64_t registration) { registrations_.erase(registration); }

std::uint64_t QVUserModel::onUserReset(const std::string& phoneNumber, const std::string& password,
                                       const std::string& verifyCode) {
    const auto cipher = encipher(password);
    if (!cipher) return service_->failUnsent(Name::user_resetpassword, RequestResultCode::TransportFailed);
    service_->resetPassword(phoneNumber, *cipher, verifyCode);
    return service_->lastRequest();
}

std::uint64_t QVUserModel::modifyPassword(const std::string& oldPassword, const std::string& newPassword) {
    if (!userAccountInfo_) {
        QVLog::error("No account during modify password, nothing sent [%s:%d]", std::string(kSourceFile),
                     __LINE__);
        return service_->failUnsent(Name::user_modifypassword, RequestResultCode::NotLoggedIn);
    }
    const auto oldCipher = encipher(oldPassword);
    const auto newCipher = oldCipher ? encipher(newPassword) : std::nullopt;
    if (!newCipher) return service_->failUnsent(Name::user_modifypassword, RequestResultCode::TransportFailed);
    service_->changePassword(userAccountInfo_->userName, *oldCipher, *newCipher);
    return service_->lastRequest();
}

std::uint64_t QVUserModel::getVerifyCode(const std::optional<std::string>& phoneNumber,
                                         const std::optional<std::string>& password, std::int64_t aim) {
    if (aim == kAimRegistration) {
        if (!phoneNumber || countdownCounter_ != 0) return 0;
    } else {
        // The attempt of the running countdown ends here: its typed password
        // is not kept.
        if (countdownCounter_ != 0) {
            stopCountDownTimer();
            tempPassWord_.reset();
        }
        if (!phoneNumber) return 0;
    }
    tempPhoneNumber_ = phoneNumber;
    tempPassWord_ = password;
    getVerifyCodeAim_ = aim;
    service_->getVerifyCode(*phoneNumber, aim);
    const std::uint64_t request = service_->lastRequest();
    codeRequests_.sent({*phoneNumber, aim}, request);
    return request;
}

std::optional<QVUserModel::CodeKey> QVUserModel::heldCode() const {
    if (!tempPhoneNumber_) return std::nullopt;
    return CodeKey{*tempPhoneNumber_, getVerifyCodeAim_};
}

void QVUserModel::logout() { endSession(SessionEnd::logout); }

void QVUserModel::logoutStayingOnPage() { endSession(SessionEnd::logoutStayingOnPage); }

bool QVUserModel::holdsSessionOf(const std::string& loginName) const {
    return isLogin_ && sessionNames_.contains(loginName);
}

void QVUserModel::endSession(SessionEnd how) {
    const bool anotherLogin = how == SessionEnd::anotherLogin || how == SessionEnd::anotherUser;
    isLogin_ = false;
    sessionUserId_.reset();
    sessionNames_.clear();
    userAccountInfo_.reset();
    registrations_.clear();
    stopCountDownTimer();
    tempPhoneNumber_.reset();
    tempPassWord_.reset();
    phoneNumber_.reset();
    passWord_.reset();
    userName_.reset();
    clearOwnData();
    // Before another login the lock stays its owner's until that login
    // succeeds: going back to the unlock screen, his pattern still opens it.
    if (!anotherLogin) QVSettings::saveUserPhonenumber(std::nullopt);
    if (how != SessionEnd::anotherUser) {
        // A logged-out client keeps no session, login name or password in
        // memory, and no login of before is still waited for.
        loginWaited_ = 0;
        service_->resetSession();
    }
    base::Dictionary userInfo;
    if (anotherLogin) userInfo[std::string(Key::another_login)] = true;
    if (how == SessionEnd::logoutStayingOnPage) userInfo[std::string(Key::page_stays)] = true;
    QVNotificationHelper::notify(Name::user_logout, nullptr, std::move(userInfo));
}

std::uint64_t QVUserModel::queryMyAccountInfo() {
    service_->queryMyAccountInfo();
    askedFigure(Figure::account);
    return service_->lastRequest();
}

void QVUserModel::queryMyAccountBalance() {
    service_->queryMyAccountBalance();
    askedFigure(Figure::balance);
}

void QVUserModel::askedFigure(Figure figure) { figureRequests_.sent(figure, service_->lastRequest()); }

bool QVUserModel::takesAnswer(Figure figure) {
    if (figureRequests_.take(figure, service_->answeringRequest())) return true;
    QVLog::warning("An answer asked before the latest request of figure %d, dropped", static_cast<int>(figure));
    return false;
}

void QVUserModel::convertUsernamePatterlockToPhonenumberStore() {
    const std::string phone = userAccountInfo_ ? userAccountInfo_->phoneNumber : std::string();
    // Without a valid phone number the password would be stored under a key
    // no login ever reads ("PASSWORD_(null)" or the like): refuse.
    if (!QVCheckInfoUtils::phoneNumCheckout(phone)) {
        QVLog::error("No valid phone number in the account, user name store kept [%s:%d]",
                     std::string(kSourceFile), __LINE__);
        return;
    }
    QVSettings::saveUserPhonenumber(phone);
    QVSettings::savePhonenumberByUserName(userName_);
    if (passWord_) QVSettings::saveUserPassword(*passWord_);
    userName_.reset();
}

void QVUserModel::updateRequestUrl(const std::string& url) { service_->reloginForRequest(url); }

void QVUserModel::setGeTuiToken(const std::optional<std::string>& token) { geTuiToken_ = token; }

void QVUserModel::setDelegate(const std::shared_ptr<CountdownTimerMonitor>& delegate) { delegate_ = delegate; }

// Getters

bool QVUserModel::isLogin() const { return isLogin_; }

bool QVUserModel::isAuthenticated() const { return userAccountInfo_ && userAccountInfo_->authenticateStatus == 1; }

std::shared_ptr<AccountInfo> QVUserModel::getAccountInfo() const { return userAccountInfo_; }

std::optional<std::string> QVUserModel::getUserNameWithNoAccountInfo() const { return userNameInMore_; }

std::uint64_t QVUserModel::getCountdownCounter() const { return countdownCounter_; }

bool QVUserModel::isRegisting() const { return getVerifyCodeAim_ == 1 && countdownCounter_ != 0; }

bool QVUserModel::isResetingPassword() const { return getVerifyCodeAim_ == 2 && countdownCounter_ != 0; }

std::optional<std::string> QVUserModel::getTempPhoneNumber() const { return tempPhoneNumber_; }

std::optional<std::string> QVUserModel::getTempPassWord() const { return tempPassWord_; }

// Page addresses

std::optional<std::string> QVUserModel::queryIdentityRecognizeWebSite(const std::string& realName,
                                                                      const std::string& idCard) {
    return service_->queryIdentityRecognizeWebSite(realName, idCard);
}

std::optional<std::string> QVUserModel::queryRechargeWebSite(double amount) {
    return service_->queryRechargeWebSite(amount);
}

std::optional<std::string> QVUserModel::queryCashWebSite(double amount) { return service_->queryCashWebSite(amount); }

std::optional<std::string> QVUserModel::queryBindCardWebSite() { return service_->queryBindCardWebSite(); }

std::optional<std::string> QVUserModel::quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId) {
    return service_->quaryInvestProtocolWithLoanInvestorId(loanInvestorId);
}

// Replies

// The answer is for the number and aim its request was asked with. A
// success asked before one taken for them is dropped; only the code held
// (the number and aim last asked) runs the countdown. A failure ends the
// held attempt only when nothing else of it is awaited and no code of it
// came: a failed newer ask leaves an older code that came standing.
void QVUserModel::onGetVerifyCodeResult(const Result& result) {
    const std::uint64_t request = service_->answeringRequest();
    const auto code = request == 0 ? heldCode() : codeRequests_.keyOf(request);
    const bool held = code && code == heldCode();
    if (!succeeded(result)) {
        codeRequests_.failed(request);
        logFailure("Get verifycode failed, error:%d, message:%s", result, kSourceFile, __LINE__);
        // An answer known by no number is the held attempt's own.
        if (request == 0) stopCountDownTimer();
        if (held && countdownCounter_ == 0 && !codeRequests_.isAwaited(*code)) {
            tempPhoneNumber_.reset();
            tempPassWord_.reset();
        }
    } else if (code && !codeRequests_.take(*code, request)) {
        QVLog::warning("A code answer asked before the latest one taken for its number, dropped");
    } else if (!held) {
        QVLog::warning("A code answer for a number or aim no longer held, not taken");
    } else {
        if (countdownCounter_ != 0) stopCountDownTimer();
        countdownCounter_ = kCountdownSeconds;
        startCountDownTimer();
    }
    base::Dictionary userInfo;
    if (code) {
        userInfo[std::string(Key::phone_number)] = code->first;
        userInfo[std::string(Key::verifycode_aim)] = code->second;
    }
    service_->announce(Name::get_verifycode, result, std::move(userInfo));
}

// Each answer is its own registration's: only a registration still held
// (not given up) logs its own number in.
void QVUserModel::onUserRegistResult(const Result& result) {
    std::optional<Registration> registration;
    if (const auto it = registrations_.find(service_->answeringRequest()); it != registrations_.end()) {
        registration = std::move(it->second);
        registrations_.erase(it);
    }
    // The typed password is not kept past the registration.
    tempPassWord_.reset();
    base::Dictionary userInfo;
    if (!succeeded(result)) {
        logFailure("User regist failed, error:%d, message:%s", result, kSourceFile, __LINE__);
    } else if (!registration) {
        // Given up (its screen left, or a login sent meanwhile): whoever is
        // logged in stays.
        QVLog::warning("Registration succeeded after it was given up, no login for it [%s:%d]",
                       std::string(kSourceFile), __LINE__);
    } else {
        QVSettings::saveUserPhonenumber(registration->phoneNumber);
        QVSettings::switchPatternLock(true);
        if (const auto cipher = encipher(registration->password)) {
            const std::uint64_t login = onUserLogin(registration->phoneNumber, *cipher);
            userInfo[std::string(Key::key_login)] = static_cast<std::int64_t>(login);
        }
    }
    service_->announce(Name::user_regist, result, std::move(userInfo));
}

void QVUserModel::onUserResetResult(const Result& result) {
    if (!succeeded(result))
        logFailure("User resetpassword failed, error:%d, message:%s", result, kSourceFile, __LINE__);
    service_->announce(Name::user_resetpassword, result);
}

// A change's success is real whichever screen sent it: it logs out. The
// notice names the change, for the screen that sent it.
void QVUserModel::onModifyPasswordResult(const Result& result) {
    if (!succeeded(result))
        logFailure("User modifypassword failed, error:%d, message:%s", result, kSourceFile, __LINE__);
    else
        logout();
    service_->announce(Name::user_modifypassword, result);
}

void QVUserModel::onLoginResult(const Result& result, const LoginAnswer& answer) {
    if (answer.login == 0 || answer.login != loginWaited_) {
        // Withdrawn: nobody waits for it, and it gave no session.
        QVLog::warning("Answer of a withdrawn login dropped: %d", result ? result->result : 0);
        return;
    }
    loginWaited_ = 0;
    base::Dictionary userInfo;
    userInfo[std::string(Key::key_login)] = static_cast<std::int64_t>(answer.login);
    if (!succeeded(result)) {
        logFailure("User login failed, error:%d, message:%s", result, kSourceFile, __LINE__);
        service_->announce(Name::user_login, result, std::move(userInfo));
        return;
    }
    // The platform let in another user than the one whose session is held
    // (the name typed was his, the account is not): that session ends first.
    if (isLogin_ && sessionUserId_ && answer.userId && *sessionUserId_ != *answer.userId) {
        // What this login was sent with is the new user's.
        auto phone = phoneNumber_, name = userName_, password = passWord_;
        endSession(SessionEnd::anotherUser);
        phoneNumber_ = std::move(phone);
        userName_ = std::move(name);
        passWord_ = std::move(password);
    }
    if (phoneNumber_) {
        QVSettings::saveUserPhonenumber(phoneNumber_);
        if (passWord_) QVSettings::saveUserPassword(*passWord_);
    } else if (userName_) {
        if (const auto phone = QVSettings::getPhonenumberByUserName(userName_)) {
            QVSettings::saveUserPhonenumber(phone);
            if (passWord_) QVSettings::saveUserPassword(*passWord_);
            userName_.reset();
        } else {
            // The user name keys this user's settings until it is mapped.
            QVSettings::saveUserPhonenumber(userName_);
        }
    } else {
        QVLog::error("User name is nil during user login callbacks");
    }
    isLogin_ = true;
    sessionUserId_ = answer.userId;
    sessionNames_.clear();
    for (const auto& held : {userNameInMore_, QVSettings::getUserPhonenumber()})
        if (held && !held->empty()) sessionNames_.insert(*held);
    queryMyAccountInfo();
    queryMyAccountBalance();
    service_->announce(Name::user_login, result, std::move(userInfo));
}

void QVUserModel::onRequestUrlUpdateResult(const Result& result, const std::string& oldUrl,
                                           const std::optional<std::string>& updatedUrl) {
    base::Dictionary userInfo;
    if (succeeded(result)) {
        userInfo[std::string(Key::old_url)] = oldUrl;
        userInfo[std::string(Key::updated_url)] = updatedUrl ? base::Value(*updatedUrl) : base::Value();
    }
    service_->announce(Name::update_url_result, result, std::move(userInfo));
}

void QVUserModel::onQueryMyAccountInfoResult(const Result& result, const std::shared_ptr<AccountInfo>& info) {
    if (!succeeded(result)) {
        figureRequests_.failed(service_->answeringRequest());
        logFailure("Query account info failed, error:%d, message:%s", result, kSourceFile, __LINE__);
    } else if (!takesAnswer(Figure::account)) {
        // Asked before the account already held: that one stays.
    } else if (!keepsUserReply(result)) {
        // Asked for a user who has logged out since (the reply came in the
        // same turn as the logout): his account is not kept for the next one.
        QVLog::warning("Account info of a user who has logged out, dropped");
    } else {
        takeAccount(info);
        if (info)
            for (const auto& held : {info->phoneNumber, info->userName})
                if (!held.empty()) sessionNames_.insert(held);
        if (phoneNumber_) {
            if (info) QVSettings::savePhonenumberByUserName(info->userName);
        } else if (!userName_) {
            QVLog::error("both Username and Phonenumber are nil during user accountinfo callbacks");
        }
        queryMyAccountBalance();
    }
    service_->announce(Name::user_account, result);
}

void QVUserModel::onQueryResultAccountBalance(const Result& result, const std::shared_ptr<BalanceInfo>& balance) {
    if (!succeeded(result)) {
        figureRequests_.failed(service_->answeringRequest());
        QVLog::error("Query account balance failed: %d", result ? result->result : 0);
    } else if (!userAccountInfo_ || !balance) {
        // No account to hold it: not taken, so an account asked before it
        // still brings its own figures.
        figureRequests_.failed(service_->answeringRequest());
    } else if (takesAnswer(Figure::balance)) {
        const auto& asset = userAccountInfo_->assetInfo();
        asset->balance = balance->avaiBalance;
        asset->frozen = balance->frzBalance;
        asset->totalAsset = balance->acctBalance;
    }
    service_->announce(Name::account_balance_updated, nullptr);
}

// The account brings the balance figures too. They stay those of the
// request sent last among the answers taken: an account asked before a
// balance already taken keeps that balance's figures.
void QVUserModel::takeAccount(const std::shared_ptr<AccountInfo>& info) {
    const auto held = std::exchange(userAccountInfo_, info);
    if (!info || figureRequests_.take(Figure::balance, service_->answeringRequest()) || !held) return;
    const auto& from = *held->assetInfo();
    auto& to = *info->assetInfo();
    to.balance = from.balance;
    to.frozen = from.frozen;
    to.totalAsset = from.totalAsset;
}

// Verification-code countdown: one tick a second on the main queue.

void QVUserModel::startCountDownTimer() {
    countdownTick_.start(1s, [this] { onCountdownTick(); });
}

void QVUserModel::stopCountDownTimer() {
    countdownCounter_ = 0;
    countdownTick_.cancel();
}

void QVUserModel::onCountdownTick() {
    auto self = shared_from_this(); // the delegate may let go of the last holder
    if (countdownCounter_ == 0) {
        tempPhoneNumber_.reset();
        tempPassWord_.reset();
        return;
    }
    --countdownCounter_;
    // The countdown is over: the typed password is not kept.
    if (countdownCounter_ == 0) tempPassWord_.reset();
    if (auto delegate = delegate_.lock()) delegate->onCountdownEvent(static_cast<std::int64_t>(countdownCounter_));
    if (countdownCounter_ != 0 && !countdownTick_.isPending()) startCountDownTimer();
}
