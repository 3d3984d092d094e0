// Test entry point: every test process gets its own app root under the system
// temporary folder, so test binaries can run in parallel, and the main queue
// starts each test empty on the system clock.
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path& scratch() {
    static std::filesystem::path folder;
    return folder;
}

// A fresh folder under the system's temporary folder, or empty.
std::filesystem::path madeFolder(const char* prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (char* made = mkdtemp(pattern.data())) return made;
    return {};
}

class AppRootEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        root_ = madeFolder("qv-test");
        base::AppFolders::setRoot(root_);
        setenv("QV_APP_ROOT", root_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
        if (!scratch().empty()) std::filesystem::remove_all(scratch(), ec);
    }

private:
    std::filesystem::path root_;
};

class MainQueueReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { base::RunLoop::main().reset(); }
};

} // namespace

std::filesystem::path tests::scratchFolder() {
    if (scratch().empty()) scratch() = madeFolder("qv-scratch");
    return scratch().empty() ? std::filesystem::temp_directory_path() : scratch();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new AppRootEnvironment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new MainQueueReset);
    return RUN_ALL_TESTS();
}
