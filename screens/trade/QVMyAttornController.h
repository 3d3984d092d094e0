#pragma once

#include "shell/QVBaseViewController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "screens/trade/IDebtTransferDelegate.h"
#include "screens/trade/ITransferUndoDelegate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace ui {
class Button;
class TableView;
class View;
}
class QVUserModel;

// The user's own debts in three tabs: those that can be put up for sale,
// those on sale or sold, and those bought. The lists, their pages and the
// actions are the user model's; the screen shows the model's list of the
// shown tab, pages it through the section footer, opens the transfer
// application and withdraws a debt from sale after asking.
class QVMyAttornController : public QVBaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::AlertViewDelegate,
                             public IDebtTransferDelegate,
                             public ITransferUndoDelegate {
public:
    static constexpr const char* segueTransferApply = "sugue_transfer_apply";
    // The tabs' debt categories.
    static constexpr std::int64_t categoryCanTransfer = 1;
    static constexpr std::int64_t categoryTransfer = 6;
    static constexpr std::int64_t categoryBought = 8;

    QVMyAttornController();
    ~QVMyAttornController() override;

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
    void prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr& sender) override;

    void onCanTransferButtonClicked(ui::Button& sender);
    void onTransferredButtonCliecked(ui::Button& sender);
    void onTransferCompltedButtonClicked(ui::Button& sender);
    void setSelectedButton(ui::Button& button);
    void onRefreshViewControlEventValueChanged();
    void reloadAttornList();
    std::int64_t getCurrentCategory() const;
    void showEmptyView() override;

    void onTransferDebt(std::int32_t debtId) override;
    void onTransferUndo(std::int32_t debtId) override;
    void alertViewClickedButton(ui::AlertView& alert, std::int64_t index) override;

    void onMyAttornListNotice(const base::Notification& notification);
    void onMyDebtTransferUndoNotice(const base::Notification& notification);
    void onReloadMyCanTransferAttorn(const base::Notification& notification);

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, std::size_t section) override;
    std::optional<double> heightForFooter(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, std::size_t section) override;
    void willDisplayFooterView(ui::TableView& tableView, ui::View& view, std::size_t section) override;

    std::int64_t recordType() const { return recordType_; }
    std::optional<std::int32_t> transferDebtId() const { return transferDebtId_; }

    const std::shared_ptr<ui::Button>& btnCanTransfer() const { return btnCanTransfer_; }
    const std::shared_ptr<ui::Button>& btnTransferred() const { return btnTransferred_; }
    const std::shared_ptr<ui::Button>& btnCompleted() const { return btnCompleted_; }
    const std::shared_ptr<ui::View>& vSelected() const { return vSelected_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::size_t itemCount() const;

    std::int64_t recordType_ = 0;
    std::shared_ptr<QVUserModel> userModel_;
    std::optional<std::int32_t> transferDebtId_;
    // The debts whose undo, sent from here, is on its way: their requests.
    std::map<std::int32_t, std::uint64_t> undoing_;

    std::shared_ptr<ui::Button> btnCanTransfer_, btnTransferred_, btnCompleted_;
    std::shared_ptr<ui::View> vSelected_;
    std::shared_ptr<ui::TableView> tableView_;
};
