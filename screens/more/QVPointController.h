#pragma once

#include "shell/QVBaseTableController.h"

#include <memory>

namespace base {
struct Notification;
}
namespace ui {
class View;
}
class QVUserModel;

// The user's points: the summary on top, the paged history below it, the
// rules of the points scheme and the way to the points shop. The first
// page is asked when the screen loads; a pull asks the summary again and
// the next page of the history.
class QVPointController : public QVBaseTableController {
public:
    // The storyboard link from this screen to the points shop.
    static constexpr const char* shopSegue = "pointshop";

    static constexpr double headerHeight = 240;
    static constexpr double firstRowHeight = 50;
    static constexpr double rowHeight = 60;

    QVPointController();
    ~QVPointController() override;

    void viewDidLoad() override;

    void onPullToUpdateList();
    void onPointsNotice(const base::Notification& notification);
    void showPointRules();
    void openShop();

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    void prepareUI();
    void makeRulesView();

    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<ui::View> contentView_;
};
