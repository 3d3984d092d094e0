#pragma once

#include "core/foundation/Logger.h"
#include "core/foundation/QVLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Collects what the app logs while it lives: the logger prints to the
// console, which the capture reads back. Whatever is printed after the last
// read (a failed assertion's message among it) is printed again at the end.
class LogCapture {
public:
    LogCapture() {
        Logger::sharedInstance().resetForTesting();
        QVLog::configOutput(Logger::kOutputConsole, 0); // every level
        ::testing::internal::CaptureStdout();
    }
    ~LogCapture() {
        const std::string rest = ::testing::internal::GetCapturedStdout();
        std::fputs(rest.c_str(), stdout);
        Logger::sharedInstance().resetForTesting();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged so far; may be read again as more comes (to wait for
    // a line).
    std::string text() {
        Logger::sharedInstance().flush();
        seen_ += ::testing::internal::GetCapturedStdout();
        ::testing::internal::CaptureStdout();
        return seen_;
    }
    bool contains(const std::string& line) { return text().find(line) != std::string::npos; }
    // Everything logged so far, read once at the end of a case.
    std::string take() { return text(); }

private:
    std::string seen_;
};
