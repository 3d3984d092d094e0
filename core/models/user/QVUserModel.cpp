#include "core/models/user/QVUserModel.h"

#include "core/protocol/BRQService.h"

std::shared_ptr<QVUserModel> QVUserModel::create(std::shared_ptr<BRQService> service) {
    std::shared_ptr<QVUserModel> model(new QVUserModel(std::move(service)));
    model->service_->setUserModel(model);
    return model;
}

QVUserModel::QVUserModel(std::shared_ptr<BRQService> service) : service_(std::move(service)) {}
QVUserModel::~QVUserModel() = default;

// Placeholders until this half is written.
void QVUserModel::onUserLogin(const std::string& loginName, const std::string& password) {}
void QVUserModel::onUserRegist(const std::string& phoneNumber, const std::string& password, const std::string& verifyCode) {}
void QVUserModel::onUserReset(const std::string& phoneNumber, const std::string& password, const std::string& verifyCode) {}
void QVUserModel::modifyPassword(const std::string& oldPassword, const std::string& newPassword) {}
bool QVUserModel::getVerifyCode(const std::optional<std::string>& phoneNumber, const std::optional<std::string>& password, std::int64_t aim) { return {}; }
void QVUserModel::logout() {}
void QVUserModel::queryMyAccountInfo() {}
void QVUserModel::queryMyAccountBalance() {}
void QVUserModel::convertUsernamePatterlockToPhonenumberStore() {}
void QVUserModel::updateRequestUrl(const std::string& url) {}
void QVUserModel::setGeTuiToken(const std::optional<std::string>& token) {}
void QVUserModel::setDelegate(const std::shared_ptr<CountdownTimerMonitor>& delegate) {}
bool QVUserModel::isLogin() const { return {}; }
bool QVUserModel::isAuthenticated() const { return {}; }
std::shared_ptr<AccountInfo> QVUserModel::getAccountInfo() const { return {}; }
std::optional<std::string> QVUserModel::getUserNameWithNoAccountInfo() const { return {}; }
std::uint64_t QVUserModel::getCountdownCounter() const { return {}; }
bool QVUserModel::isRegisting() const { return {}; }
bool QVUserModel::isResetingPassword() const { return {}; }
std::optional<std::string> QVUserModel::getTempPhoneNumber() const { return {}; }
std::optional<std::string> QVUserModel::getTempPassWord() const { return {}; }
std::optional<std::string> QVUserModel::queryIdentityRecognizeWebSite(const std::string& realName, const std::string& idCard) { return {}; }
std::optional<std::string> QVUserModel::queryRechargeWebSite(double amount) { return {}; }
std::optional<std::string> QVUserModel::queryCashWebSite(double amount) { return {}; }
std::optional<std::string> QVUserModel::queryBindCardWebSite() { return {}; }
std::optional<std::string> QVUserModel::quaryInvestProtocolWithLoanInvestorId(const std::string& loanInvestorId) { return {}; }
void QVUserModel::onGetVerifyCodeResult(const Result& result) {}
void QVUserModel::onUserRegistResult(const Result& result) {}
void QVUserModel::onUserResetResult(const Result& result) {}
void QVUserModel::onModifyPasswordResult(const Result& result) {}
void QVUserModel::onLoginResult(const Result& result) {}
void QVUserModel::onRequestUrlUpdateResult(const Result& result, const std::string& oldUrl, const std::optional<std::string>& updatedUrl) {}
void QVUserModel::onQueryMyAccountInfoResult(const Result& result, const std::shared_ptr<AccountInfo>& info) {}
void QVUserModel::onQueryResultAccountBalance(const Result& result, const std::shared_ptr<BalanceInfo>& balance) {}
