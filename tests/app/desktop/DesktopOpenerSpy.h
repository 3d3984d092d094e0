#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <string>
#include <vector>

namespace desktop::testing {

// Stands in for the desktop's applications of the schemes given while it
// lives: every address of theirs that reaches the desktop's opener
// (QDesktopServices) is written down, and nothing opens.
class DesktopOpenerSpy : public QObject {
    Q_OBJECT

public:
    explicit DesktopOpenerSpy(const QStringList& schemes);
    ~DesktopOpenerSpy() override;

    const std::vector<std::string>& opened() const { return opened_; }

public Q_SLOTS:
    void open(const QUrl& url);

private:
    QStringList schemes_;
    std::vector<std::string> opened_;
};

} // namespace desktop::testing
