#pragma once

#include "shell/access/QVAccessScenes.h"
#include "tests/support/app/AppTest.h"

namespace access_test {

// The whole app launched with the access layer's scenes over the shell's
// placeholders, as the app registers them at start.
class AccessAppTest : public screens::AppTest {
protected:
    void registerScenes() override {
        AppTest::registerScenes();
        registerAccessScenes();
    }
};

} // namespace access_test
