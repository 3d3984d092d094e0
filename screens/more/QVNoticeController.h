#pragma once

#include "shell/QVBaseTableController.h"

#include <cstdint>
#include <memory>

namespace base {
struct Notification;
}
class NoticeInfo;
class QVConfigModel;

// The company notices (type 0) or the help centre (type 1) as a paged list
// of titles; a tap opens the entry's text in the web-page screen. The type
// is set once, before the screen loads, by whoever opens it, which also
// asks the first page.
class QVNoticeController : public QVBaseTableController {
public:
    QVNoticeController();
    ~QVNoticeController() override;

    std::int64_t noticeType() const { return noticeType_; }
    void setNoticeType(std::int64_t type) { noticeType_ = type; }

    void viewDidLoad() override;
    void showEmptyView() override;

    void onPullToUpdateList();
    void onNoticeLise(const base::Notification& notification);

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    bool isHelpCenter() const;
    // The entries of the screen's own type (none before the first reply).
    std::vector<std::shared_ptr<NoticeInfo>> entries() const;
    bool hasMore() const;
    void query(bool more);

    std::shared_ptr<QVConfigModel> configModel_;
    std::int64_t noticeType_ = 0;
};
