#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace keychain::testing {

// A Secret Service of this process alone: a session bus of its own in a
// fresh folder, on which a throwaway keyring daemon (its files in the same
// folder, its login keyring unlocked) starts with the first call to it. For
// a test that must change the keyring's state (lock it), which the shared
// keyring of the other tests must not see. It becomes the process's session
// bus, so it is for a fresh process (a death test's) whose libsecret has
// not connected yet. Everything ends with it (the daemon leaves with its bus).
class PrivateSecretService {
public:
    PrivateSecretService() = default;
    ~PrivateSecretService() {
        if (bus_ > 0) {
            ::kill(bus_, SIGTERM);
            int status = 0;
            ::waitpid(bus_, &status, 0);
        }
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;

    // Starts the bus and points the process at it; false (and why, on
    // stderr) when dbus-daemon cannot run here.
    bool start() {
        char name[] = "/tmp/qv-keyring-XXXXXX"; // short: the bus's socket path has a small limit
        if (!::mkdtemp(name)) return false;
        folder_ = name;
        for (const char* sub : {"home", "data", "config", "run", "services"})
            std::filesystem::create_directory(folder_ / sub);
        std::ofstream(folder_ / "services" / "org.freedesktop.secrets.service")
            << "[D-BUS Service]\nName=org.freedesktop.secrets\n"
               "Exec=/bin/sh -c \"printf throwaway | exec gnome-keyring-daemon --unlock --foreground "
               "--components=secrets\"\n";
        std::ofstream(folder_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig>\n"
               "<type>session</type>\n<listen>unix:dir="
            << (folder_ / "run").string() << "</listen>\n<servicedir>" << (folder_ / "services").string()
            << "</servicedir>\n<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>\n</busconfig>\n";

        int out[2];
        if (::pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The daemon that the bus starts keeps its files in the folder.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        const std::pair<const char*, const char*> places[] = {
            {"HOME", "home"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_RUNTIME_DIR", "run"}};
        for (const auto& [variable, sub] : places) env.push_back(std::string(variable) + "=" + (folder_ / sub).string());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = "dbus-daemon", config = "--config-file=" + (folder_ / "bus.conf").string(),
                    nofork = "--nofork", print = "--print-address=1";
        char* argv[] = {program.data(), config.data(), nofork.data(), print.data(), nullptr};
        const int spawned = ::posix_spawnp(&bus_, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            bus_ = 0;
            ::close(out[0]);
            std::fprintf(stderr, "cannot run dbus-daemon\n");
            return false;
        }
        // The bus prints its address once it listens: the read waits for it.
        std::string address;
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') address.push_back(c);
        ::close(out[0]);
        if (address.empty()) return false;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        return true;
    }

private:
    std::filesystem::path folder_;
    pid_t bus_ = 0;
};

} // namespace keychain::testing
