/*
 * Tests the headless client end to end. HeadlessScript's parser and ClientMain's argument parser
 * are checked in isolation first. ScriptedRun's private folders and keyring service are checked
 * for being swapped in and then restored. SettingsOverlay is checked for merging into and refusing
 * against the shared AppSettings; that fixture reloads the settings and clears the overlay
 * environment variable after each test so no case leaks into the next. Scripts are then run
 * against a launched app, and the app's own scenes are checked for the unlock screen shown on
 * return from the background.
 */
#include "tests/support/app/AppTest.h"

#include "app/AppScenes.h"
#include "app/ClientMain.h"
#include "app/HeadlessScript.h"
#include "app/ScriptedRun.h"
#include "app/ScriptInput.h"
#include "app/SettingsOverlay.h"
#include "core/foundation/QVSettings.h"
#include "platform/base/AppFolders.h"
#include "platform/base/AppSettings.h"
#include "platform/base/keychain/SecretServiceCredentialStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "shell/QVNavigationController.h"
#include "shell/access/QVPatternLockController.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using screens::AppTest;

// Scripts that are not scripts are refused with the line at fault.
TEST(HeadlessScriptParse, RefusesWhatIsNotAStep) {
    // An empty expected error means the text must parse. Otherwise parsing must fail with exactly
    // that message.
    struct Case {
        const char* text;
        const char* error; // empty: accepted
    };
    const std::vector<Case> cases{
        {"# tour\n\nwait 1\ntap-tab 2\nexpect-title \nexpect-title 我的 账户\nquit\n", ""},
        {"wait\n", "line 1: \"wait\" takes 1 argument(s)"},
        {"wait 1\njump 3\n", "line 2: unknown step \"jump\""},
        {"tap-tab two\n", "line 1: \"two\" is not a number of 0 to 86400"},
        {"wait -1\n", "line 1: \"-1\" is not a number of 0 to 86400"},
        {"wait 1e9\n", "line 1: \"1e9\" is not a number of 0 to 86400"},
        {"login 13800138000\n", "line 1: \"login\" takes 2 argument(s)"},
        {"expect-login maybe\n", "line 1: expect-login takes yes or no"},
        {"press-alert first\n", "line 1: \"first\" is not a number of 0 to 86400"},
        {"tap-text 立即 注册\ntap 10 20\ndrag 1 2 3 4\ntype a b\npattern 14789\nback\nscreenshot home\n", ""},
        {"tap 10\n", "line 1: \"tap\" takes 2 argument(s)"},
        {"drag 1 2 3 x\n", "line 1: \"x\" is not a number of 0 to 86400"},
        {"tap-text\n", "line 1: \"tap-text\" needs a text"},
        {"screenshot\n", "line 1: \"screenshot\" takes 1 argument(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto script = HeadlessScript::parse(c.text, error);
        // A result and an error must never disagree: a script is present exactly when no error is
        // expected.
        EXPECT_EQ(script.has_value(), std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
    }
    // expect-title keeps the rest of the line as one argument, inner space included. A bare
    // expect-title yields one empty argument rather than none.
    std::string error;
    const auto script = HeadlessScript::parse("expect-title 我的 账户\nexpect-title\n", error);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->steps()[0].args, (std::vector<std::string>{"我的 账户"}));
    EXPECT_EQ(script->steps()[1].args, (std::vector<std::string>{""}));
}

TEST(ClientMainArguments, KnownOptionsOnly) {
    std::string error;
    // Options come as flag and value pairs, in any order.
    auto options = ClientMain::parse({"--settings", "a.json", "--headless", "s.steps"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->settings, "a.json");
    EXPECT_EQ(options->headless, "s.steps");
    // A flag left without its value and an unrecognised flag each fail, and the message names the
    // flag.
    EXPECT_FALSE(ClientMain::parse({"--headless"}, error));
    EXPECT_EQ(error, "--headless needs a file");
    EXPECT_FALSE(ClientMain::parse({"--verbose"}, error));
    EXPECT_EQ(error, "unknown argument --verbose");
}

// A scripted run has folders and keyring items of its own: it starts with
// nothing of what other runs kept, and leaves nothing behind.
TEST(ScriptedRunTest, FoldersAndKeyringItemsOfItsOwnGoneAtItsEnd) {
    // The app's root folder and shared store are captured first, so the test can check that both
    // come back once the run ends.
    const auto appRoot = base::AppFolders::root();
    const auto appStore = base::CredentialStore::shared();
    std::filesystem::path root;
    std::string service;
    {
        std::string error;
        const auto run = ScriptedRun::begin(error);
        ASSERT_TRUE(run) << error;
        root = run->root();
        service = run->keyringService();
        EXPECT_EQ(base::AppFolders::root(), root);
        EXPECT_NE(root, appRoot);
        EXPECT_TRUE(std::filesystem::is_empty(root));
        EXPECT_NE(service, base::SecretServiceCredentialStore::defaultService);
        // During the run the shared store is a SecretServiceCredentialStore bound to the run's own
        // service name.
        const auto store = std::dynamic_pointer_cast<base::SecretServiceCredentialStore>(base::CredentialStore::shared());
        ASSERT_TRUE(store);
        EXPECT_EQ(store->service(), service);
        // The file makes the run's tree non-empty, so the removal check below covers contents and
        // not just an empty folder.
        std::ofstream(base::AppFolders::caches() / "agreement.pdf") << "%PDF-";
        // The keyring half is exercised only where a secret service is available; elsewhere only
        // the folders are checked.
        if (base::SecretServiceCredentialStore::isAvailable()) {
            ASSERT_TRUE(store->setSecret("LOCK_13800000000", "0125"));
        }
    }
    EXPECT_EQ(base::AppFolders::root(), appRoot);
    EXPECT_EQ(base::CredentialStore::shared(), appStore);
    EXPECT_FALSE(std::filesystem::exists(root));
    if (base::SecretServiceCredentialStore::isAvailable()) {
        // A fresh store opened for the run's service shows that the item itself was deleted, not
        // merely that the shared pointer was swapped back.
        EXPECT_EQ(base::SecretServiceCredentialStore(service).secret("LOCK_13800000000"), std::nullopt);
    }
}

class SettingsOverlayTest : public ::testing::Test {
protected:
    // Reloading discards overlay values written into the shared settings. Unsetting the variable
    // keeps OptionBeforeEnvironment from leaking into later tests.
    void TearDown() override {
        base::AppSettings::shared().reload();
        unsetenv("QV_SETTINGS_OVERLAY");
    }
    std::filesystem::path write(const std::string& text) {
        // Every call overwrites the same file, so each case sees only its own text.
        const auto path = base::AppFolders::tmp() / "overlay.json";
        std::ofstream(path) << text;
        return path;
    }
};

// Values replace their own place only; the rest of the settings stays.
TEST_F(SettingsOverlayTest, LaysValuesOverTheSettings) {
    auto& settings = base::AppSettings::shared();
    // Values outside the overlay are read beforehand, to prove the merge leaves them untouched.
    const std::string passphrase = settings.text("/certificatePassphrase");
    const std::int64_t port3 = settings.integer("/hosts/3/port");
    // apply returns an optional problem; an empty result means the overlay was applied. Here only
    // /hosts/4 gains values.
    ASSERT_FALSE(SettingsOverlay::apply(write(R"({"hosts": {"4": {"host": "sim.local", "port": 8443}}})")));
    EXPECT_EQ(settings.text("/hosts/4/host"), "sim.local");
    EXPECT_EQ(settings.integer("/hosts/4/port"), 8443);
    EXPECT_EQ(settings.integer("/hosts/3/port"), port3);
    EXPECT_EQ(settings.text("/certificatePassphrase"), passphrase);
}

TEST_F(SettingsOverlayTest, RefusesWhatIsNotAnObject) {
    // A top-level array, truncated JSON, an empty file and a bare string all get the same "is not
    // a JSON object" message.
    for (const char* text : {"[1, 2]", "{\"hosts\": ", "", "\"text\""}) {
        SCOPED_TRACE(text);
        const auto problem = SettingsOverlay::apply(write(text));
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find("is not a JSON object"), std::string::npos);
    }
    // A missing file also yields a problem; its wording is not checked here.
    EXPECT_TRUE(SettingsOverlay::apply(base::AppFolders::tmp() / "missing.json"));
}

// A client whose settings cannot encipher a password does not start, and
// says which setting to mend.
TEST_F(SettingsOverlayTest, UnusableCipherSettingsStopTheStart) {
    // One overlay sets a key that is too short and the other an IV of nine characters. Both must
    // be reported under one message that names both settings.
    for (const char* overlay : {R"({"cipher": {"key": "short"}})", R"({"cipher": {"iv": "123456789"}})"}) {
        SCOPED_TRACE(overlay);
        ClientMain::Options options;
        options.settings = write(overlay).string();
        std::string error;
        EXPECT_FALSE(ClientMain::start(options, error));
        EXPECT_NE(error.find("/cipher/key and /cipher/iv"), std::string::npos) << error;
        EXPECT_EQ(error.find("short"), std::string::npos) << "the value itself is never shown";
        // Reloading inside the loop makes the second overlay start from the base settings rather
        // than on top of the first.
        base::AppSettings::shared().reload();
    }
}

TEST_F(SettingsOverlayTest, OptionBeforeEnvironment) {
    // With no option and no environment variable there is nothing to apply. The variable is used
    // when no option is given, and an option wins over it.
    EXPECT_FALSE(SettingsOverlay::chosen(std::nullopt));
    setenv("QV_SETTINGS_OVERLAY", "env.json", 1);
    EXPECT_EQ(SettingsOverlay::chosen(std::nullopt), std::filesystem::path("env.json"));
    EXPECT_EQ(SettingsOverlay::chosen("opt.json"), std::filesystem::path("opt.json"));
}

// A script drives the launched app as a person would, and reports what
// did not hold.
class HeadlessRunTest : public AppTest {
protected:
    // The script must parse; its output is still returned when a step fails. bound limits how long
    // each step waits.
    bool runScript(const std::string& text, std::string& output,
                   base::Duration bound = HeadlessScript::kStepBound) {
        std::string error;
        const auto script = HeadlessScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        std::ostringstream out;
        // Short-circuiting means run is never called on a script that failed to parse.
        const bool ok = script && script->run(out, bound);
        output = out.str();
        return ok;
    }
};

TEST_F(HeadlessRunTest, TourOfTheTabShell) {
    std::string output;
    // tap-tab 2 leaves the tab at 1 and brings up login/login; the login step then logs in from
    // there.
    EXPECT_TRUE(runScript("tap-tab 1\nexpect-tab 1\nexpect-title 投资\n"
                          "tap-tab 2\nexpect-tab 1\nexpect-screen login/login\n"
                          "login 13800138000 secret\nexpect-login yes\n",
                          output))
        << output;
    EXPECT_EQ(output.find("secret"), std::string::npos) << "the password is never echoed";
    EXPECT_TRUE(awaitRequests("login", 1));
}

TEST_F(HeadlessRunTest, FailedExpectationsAreReported) {
    std::string output;
    // A step waits for what it acts on, here at most a second.
    EXPECT_FALSE(runScript("expect-tab 3\nexpect-login yes\nprint\npress-alert 5\ntap-text 没有这段文字\n", output,
                           std::chrono::seconds(1)));
    EXPECT_NE(output.find("FAILED line 4: no alert with button 5 in front within 1 s"), std::string::npos) << output;
    EXPECT_NE(output.find("FAILED line 5: no \"没有这段文字\" on screen within 1 s"), std::string::npos) << output;
    EXPECT_NE(output.find("FAILED line 1: another tab"), std::string::npos) << output;
    EXPECT_NE(output.find("FAILED line 2: another login state"), std::string::npos) << output;
    EXPECT_NE(output.find("tab 0, title \"\", screen home/home, logged out"), std::string::npos) << output;
}

// A script taps a field by what a person sees in it: its placeholder while
// empty, its dots once a secret is typed, never the secret itself.
TEST_F(HeadlessRunTest, SecureFieldIsFoundByWhatItShows) {
    auto field = std::make_shared<ui::TextField>(ui::Rect{{20, 200}, {200, 30}});
    field->setSecureTextEntry(true);
    field->setPlaceholder("请输入密码");
    window->addSubview(field);
    EXPECT_EQ(ScriptInput::findText("请输入密码"), field);
    field->setText("secret");
    // Once six characters are typed, the field matches six bullet characters. It no longer matches
    // its raw text or its placeholder.
    EXPECT_EQ(ScriptInput::findText("secret"), nullptr);
    EXPECT_EQ(ScriptInput::findText("\u2022\u2022\u2022\u2022\u2022\u2022"), field);
    EXPECT_EQ(ScriptInput::findText("请输入密码"), nullptr);
    // Removing the field keeps it out of the shared window for later tests.
    field->removeFromSuperview();
}

// The app's scenes: the return from the background shows the real unlock
// screen, for this window.
class AppScenesTest : public AppTest {
protected:
    // The app's own scenes are installed in place of the fixture's defaults.
    void registerScenes() override { registerAppScenes(); }
};

TEST_F(AppScenesTest, UnlockScreenOnReturn) {
    // A stored phone number, the pattern lock switched on and a lock password are the conditions
    // for the unlock screen to appear after 300 s in the background.
    QVSettings::saveUserPhonenumber("13800138000");
    QVSettings::switchPatternLock(true);
    QVSettings::saveLockPassword("01258");
    backgroundFor(300);
    // The unlock screen arrives wrapped in a presented navigation controller, as its top
    // controller.
    auto flow = std::dynamic_pointer_cast<QVNavigationController>(rootNavigation()->presentedViewController());
    ASSERT_NE(flow, nullptr);
    auto lock = std::dynamic_pointer_cast<QVPatternLockController>(flow->topViewController());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->patternLockType(), QVPatternLockController::typeUnlock);
    EXPECT_EQ(lock->window(), window);
    EXPECT_EQ(lock->userModel(), userModel);
}

} // namespace
