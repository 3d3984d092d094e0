/*
 * Runs one user through a login, a password change, a registration and a logout against the
 * simulator, then checks the captured log lines, the raw log written meanwhile and the user
 * defaults file. None of them may hold any of the three plain passwords, their DES cipher texts or
 * the demo session id.
 */
#include "tests/core/models/user/QVUserModelAccessTest.h"

#include "core/foundation/FileManager.h"
#include "core/foundation/Logger.h"
#include "platform/base/UserDefaults.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Neither the plain passwords, nor their cipher texts, nor the session id
// reach the user defaults file or a log line, whatever the user does.
TEST_F(UserModelAccessTest, NoSecretReachesTheDefaultsFileOrTheLog) {
    const std::string loginPassword = "LoginPw#731";
    const std::string newPassword = "ChangedPw#942";
    const std::string registrationPassword = "RegistPw#518";
    const auto rawLog = std::filesystem::path(FileManager::getLogsDirPath()) / Logger::kRawFileName;
    std::error_code error;
    // The raw log's size before the test, so only what this test appends is searched; if the file
    // is missing, `error` is set and the whole file is searched.
    const auto rawBefore = std::filesystem::file_size(rawLog, error);
    // Queued replies make the password change, the verify code and the registration succeed.
    sim->setReply("changePassword", {{"statusCode", 0}});
    sim->setReply("getVfcodeForRegister", {{"statusCode", 0}, {"vfcode", "654321"}});
    sim->setReply("register", {{"statusCode", 0}, {"statusMessage", "注册成功"}});
    LogCapture log;

    loginAndSettle(kDemoPhone, loginPassword);
    ASSERT_TRUE(model->isLogin());

    PostRecorder changed(std::string(Name::user_modifypassword));
    model->modifyPassword(loginPassword, newPassword);
    ASSERT_TRUE(await([&] { return changed.count() == 1; }));
    // A successful password change logs the user out, so the registration starts with no session.
    ASSERT_FALSE(model->isLogin());

    PostRecorder code(std::string(Name::get_verifycode));
    ASSERT_TRUE(model->getVerifyCode(std::string("13912345678"), registrationPassword, 1));
    ASSERT_TRUE(await([&] { return code.count() == 1; }));
    PostRecorder login(std::string(Name::user_login));
    PostRecorder balance(std::string(Name::account_balance_updated));
    model->onUserRegist("13912345678", registrationPassword, "654321");
    ASSERT_TRUE(await([&] { return login.count() == 1; }));
    ASSERT_TRUE(model->isLogin());
    // The new user's account and both balances are in.
    ASSERT_TRUE(await([&] { return balance.count() == 2; }));

    model->logout();

    const std::string lines = log.take();
    // A verbose line in the capture shows no level was filtered out, so an absent secret was
    // really never logged.
    ASSERT_THAT(lines, HasSubstr("[V]")); // every level was captured
    std::string raw = readFile(rawLog);
    // Drops the bytes that were there before, e.g. 4096 before and 6000 now leaves the last 1904;
    // min erases everything if the file shrank.
    raw.erase(0, error ? 0 : std::min<std::size_t>(rawBefore, raw.size()));
    const std::string defaults = readFile(base::UserDefaults::standardUserDefaults().path());
    // The new user's phone proves the defaults file was written, so the absence checks below mean
    // something.
    ASSERT_THAT(defaults, HasSubstr("13912345678"));
    for (const std::string& secret :
         {loginPassword, newPassword, registrationPassword, cipherOf(loginPassword), cipherOf(newPassword),
          cipherOf(registrationPassword), std::string(kDemoSession)}) {
        EXPECT_THAT(lines, Not(HasSubstr(secret))) << secret;
        EXPECT_THAT(raw, Not(HasSubstr(secret))) << secret;
        EXPECT_THAT(defaults, Not(HasSubstr(secret))) << secret;
    }
}

} // namespace
