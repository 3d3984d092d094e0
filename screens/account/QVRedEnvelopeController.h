#pragma once

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/QVBaseViewController.h"

#include <cstdint>
#include <memory>

namespace ui {
class Button;
class Control;
class TableView;
} // namespace ui
class QVUserModel;

// The user's red envelopes in two tabs, the current ones (status 20) and
// the history (50), one list of the user model for both; each tab change
// asks the first page of its status. The current tab offers the rules of
// use in a dialog.
class QVRedEnvelopeController : public QVBaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr double rowHeight = 75;
    static constexpr double tabsHeight = 44;

    QVRedEnvelopeController();
    ~QVRedEnvelopeController() override;

    std::int64_t buttonIndex() const { return buttonIndex_; }
    const std::shared_ptr<ui::Button>& currentButton() const { return currentButton_; }
    const std::shared_ptr<ui::Button>& historyButton() const { return historyButton_; }
    const std::shared_ptr<ui::View>& currentView() const { return currentView_; }
    const std::shared_ptr<ui::Button>& useRules() const { return useRules_; }
    const std::shared_ptr<ui::TableView>& redEnvelopeTableView() const { return table_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }

    void loadView() override;
    void viewDidLoad() override;
    void showEmptyView() override;

    void onPullToUpdateList();
    void onNowButtonPressed(ui::Control& button);
    void showUseRules();
    void refreshData(const base::Notification& notification);

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    void prepareUI();
    void makeViews();

    std::shared_ptr<QVUserModel> userModel_;
    std::int64_t buttonIndex_ = 20;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Button> currentButton_;
    std::shared_ptr<ui::Button> historyButton_;
    std::shared_ptr<ui::View> currentView_;
    std::shared_ptr<ui::Button> useRules_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::View> contentView_;
};
