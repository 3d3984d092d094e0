#pragma once

#include "platform/base/StringTable.h"

#include <fmt/printf.h>

#include <exception>
#include <string>
#include <string_view>

// printf-style texts filled with values: a format of the string tables by
// its key, or a fixed one. A format that does not take the values (a
// mistake in a string table) answers the format itself, never throws.
class QVLocalizedFormat {
public:
    template <class... Args>
    static std::string localized(std::string_view key, const Args&... args) {
        return format(base::localized(key), args...);
    }

    template <class... Args>
    static std::string format(const std::string& format, const Args&... args) {
        try {
            return fmt::sprintf(format, args...);
        } catch (const std::exception&) {
            return format;
        }
    }

    // A list's amount: "%.2f万" of the amount / 10000 from 10000 on, else
    // "%.2f".
    static std::string listAmount(double amount) {
        return amount >= 10000 ? format("%.2f万", amount / 10000) : format("%.2f", amount);
    }

    // A raised share: "100%" when the loan is raised in full, else the
    // server's own text (99.95 must not read as a rounded 100%).
    static std::string progress(double progress, const std::string& progressStr) {
        return progress == 100.0 ? format("%0.f%%", progress) : progressStr;
    }
};
