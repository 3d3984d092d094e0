#pragma once

#include <optional>
#include <string>

namespace ui {

// The general pasteboard: the text that copy and cut put there and paste
// takes. The desktop front end keeps it in step with the system clipboard.
// Main thread only.
class Pasteboard {
public:
    static Pasteboard& general();

    const std::optional<std::string>& string() const { return string_; }
    void setString(std::optional<std::string> text) { string_ = std::move(text); }

private:
    std::optional<std::string> string_;
};

} // namespace ui
