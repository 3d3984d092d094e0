#pragma once

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/QVBaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include "shell/views/QVListOffsets.h"

class QVInvestModel;
namespace ui {
class Button;
class TableView;
} // namespace ui

// The product lists (the second tab): the loans open for investment and the
// debts offered for transfer, each a paged list under its own tab button.
// A pull asks the shown list's first page; the loading row at the end asks
// the next one while the model reports more. A loan opens the product
// detail, a debt the transfer detail.
class QVInvestController : public QVBaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static constexpr const char* segueShowInvestDetail = "segue_show_invest_detail";
    static constexpr const char* segueShowAttornDetail = "sugue_show_attron_detail";

    QVInvestController();
    ~QVInvestController() override;

    std::int64_t tabIndex() const { return tabIndex_; }
    const std::shared_ptr<ui::Button>& btnInvest() const { return btnInvest_; }
    const std::shared_ptr<ui::Button>& btnAttorn() const { return btnAttorn_; }
    const std::shared_ptr<ui::View>& vSelector() const { return vSelector_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr& sender) override;
    void showEmptyView() override;

    void onInvestBtnClicked(ui::Button& sender);
    void onAttornBtnClicked(ui::Button& sender);
    void onPullToUpdateList();
    void onInvestListNotice(const base::Notification& note);
    void onAttornListNotice(const base::Notification& note);
    void onReloadInvestList(const base::Notification& note);

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    void selectTab(std::int64_t index, ui::Button& tapped);
    void endRefreshing();
    void queryList(std::int64_t requestType);
    const std::vector<std::int32_t>& shownList() const;
    bool shownListHasMore() const;

    std::int64_t tabIndex_ = 0;
    std::shared_ptr<QVInvestModel> model_;
    std::optional<std::int32_t> selectedLoanId_;
    std::optional<std::int32_t> selectedDebtId_;
    std::shared_ptr<ui::Button> btnInvest_;
    std::shared_ptr<ui::Button> btnAttorn_;
    std::shared_ptr<ui::View> vSelector_;
    std::shared_ptr<ui::TableView> tableView_;
    // Each tab's own place in the table.
    QVListOffsets offsets_;
};
