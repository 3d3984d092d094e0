#pragma once

#include <set>
#include <string>
#include <vector>

namespace ui {

// Opens URLs outside the app (the system browser, the dialler, the store).
// The desktop front end hands http(s) to the system browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool canOpen(const std::string& url) const = 0;
    virtual bool open(const std::string& url) = 0;
};

// The default opener: records what it was asked to open and opens the
// schemes it was told are installed (http, https, tel and itms-apps unless
// changed).
class RecordingUrlOpener final : public UrlOpener {
public:
    RecordingUrlOpener();

    bool canOpen(const std::string& url) const override;
    bool open(const std::string& url) override;

    void setSchemeInstalled(const std::string& scheme, bool installed);
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::set<std::string> schemes_;
    std::vector<std::string> opened_;
};

} // namespace ui
