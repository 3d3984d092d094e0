#pragma once

#include "shell/access/QVAccessScenes.h"
#include "core/models/user/QVUserModel.h"
#include "tests/support/app/AppTest.h"

#include <gtest/gtest.h>

namespace access_test {

// The whole app launched with the access layer's scenes over the shell's
// placeholders, as the app registers them at start.
class AccessAppTest : public screens::AppTest {
protected:
    void registerScenes() override {
        AppTest::registerScenes();
        registerAccessScenes();
    }

    // A logged-in user of the demo data whose account has come.
    void logInWithAccount() {
        userModel->onUserLogin("13800138000", "c2VjcmV0");
        ASSERT_TRUE(await([&] { return userModel->isLogin() && userModel->getAccountInfo(); }));
        settle();
    }
};

} // namespace access_test
