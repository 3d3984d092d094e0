// Test entry point: every test process gets its own app root under the system
// temporary folder, so test binaries can run in parallel, and the main queue
// starts each test empty on the system clock.
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class AppRootEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) root_ = made;
        base::AppFolders::setRoot(root_);
        setenv("QV_APP_ROOT", root_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path root_;
};

class MainQueueReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { base::RunLoop::main().reset(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new AppRootEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new MainQueueReset);
    return RUN_ALL_TESTS();
}
