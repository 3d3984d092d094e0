#pragma once

#include "core/models/records/InvestInfo.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/QVBaseViewController.h"

#include <cstdint>
#include <memory>

class QVUserModel;
namespace ui {
class Button;
class TableView;
} // namespace ui

// The user's own investments in three tabs by status: being repaid, still
// raising, completed. Each tab is a paged list with a pull for the first
// page and a footer for the next; the shown tab's first page is asked each
// time the screen appears. A row opens its loan's product detail, marked as
// opened from here.
class QVMyInvestController : public QVBaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static constexpr std::int64_t tagReceiving = 10;
    static constexpr std::int64_t tagInvesting = 20;
    static constexpr std::int64_t tagCompleted = 30;

    QVMyInvestController();
    ~QVMyInvestController() override;

    std::int64_t recordType() const { return recordType_; }
    // The status of the shown tab: 2 being repaid, 1 investing, 3 completed.
    std::int64_t getCurrentStatus() const;
    const std::shared_ptr<ui::Button>& btnReceiving() const { return btnReceiving_; }
    const std::shared_ptr<ui::Button>& btnInvesting() const { return btnInvesting_; }
    const std::shared_ptr<ui::Button>& btnCompleted() const { return btnCompleted_; }
    const std::shared_ptr<ui::View>& vSelected() const { return vSelected_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void showEmptyView() override;

    void onRefreshViewControlEventValueChanged();
    void onReloadViewControlEventValueChanged();
    void setButtonSelected(ui::Button& button);
    void onMyInvestListNotice(const base::Notification& note);

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    void prepareUI();
    std::shared_ptr<InvestInfo> recordAt(std::size_t row) const;

    std::int64_t recordType_ = tagReceiving;
    std::shared_ptr<QVUserModel> userModel_;
    std::shared_ptr<ui::Button> btnReceiving_;
    std::shared_ptr<ui::Button> btnInvesting_;
    std::shared_ptr<ui::Button> btnCompleted_;
    std::shared_ptr<ui::View> vSelected_;
    std::shared_ptr<ui::TableView> tableView_;
};
