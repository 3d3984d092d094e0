#pragma once

#include "core/foundation/QVOwnRequests.h"
#include "shell/QVBaseTableController.h"

#include <memory>
#include <optional>

namespace base {
struct Notification;
}
namespace ui {
class View;
}
class QVUserModel;

// The friends the user has invited, one row each, under a head strip with
// the columns' captions. The rows are those of the user model's invitation
// summary (the invitation screen asks it); a pull asks it again. The list
// is not paged.
class QVFriendListController : public QVBaseTableController {
public:
    static constexpr double headHeight = 30;

    QVFriendListController();
    ~QVFriendListController() override;

    void viewDidLoad() override;
    // The placeholder below the head strip.
    void showEmptyView() override;

    void onPullToUpdateList();
    void onInviteFriends(const base::Notification& notification);

    const std::shared_ptr<ui::View>& headView() const { return headView_; }

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    void prepareUI();
    std::size_t friendCount() const;

    std::shared_ptr<QVUserModel> userModel_;
    QVOwnRequests asked_; // the lists asked here
    std::shared_ptr<ui::View> headView_;
};
