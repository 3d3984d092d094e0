#pragma once

#include "shell/IQVDebtScreen.h"
#include "shell/QVBaseViewController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}
class DebtDetail;
class QVAttornDetailCell;
class QVInvestModel;

// A debt offered for transfer: price, expected rate, publication date and a
// countdown to the end of the offer, with the debt's own fields and its
// loan's in two segments, and the buy button that checks the purchase
// before the purchase confirmation opens.
class QVAttornDetailController : public QVBaseViewController,
                                 public IQVDebtScreen,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr const char* segueConfirm = "segue_attorn_confirm";

    QVAttornDetailController();
    ~QVAttornDetailController() override;

    void setDebtId(std::int32_t debtId) override { debtId_ = debtId; }
    std::optional<std::int32_t> debtId() const { return debtId_; }

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
    void prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr& sender) override;

    void updateInfoPane(const DebtDetail& debt);
    // Shows the seconds left to `deadline` one second from now and goes on
    // each second while some are left; then asks the detail again.
    void countdown(double deadline);
    void onCountdownTimeout();
    void updateCell(QVAttornDetailCell& cell, const DebtDetail& debt, std::size_t row);
    void handleError(std::int64_t code);
    void setSelectButton(ui::Button& button);

    void onDebtDetailButtonClicked(ui::Button& sender);
    void onLoanDetailButtonClicked(ui::Button& sender);
    void onSubscribeButtonClicked(ui::Button& sender);
    void onAttronDetailNotice(const base::Notification& notification);
    void onLoanDetailNotice(const base::Notification& notification);

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

    std::int64_t segmentType() const { return segmentType_; }
    // A subscribe waits for the debt's detail.
    bool isWaitingForDetail() const { return detailWait_ != 0; }

    const std::shared_ptr<ui::Button>& btnDebtDetail() const { return btnDebtDetail_; }
    const std::shared_ptr<ui::Button>& btnLoanDetail() const { return btnLoanDetail_; }
    const std::shared_ptr<ui::Button>& btnSubscribe() const { return btnSubscribe_; }
    const std::shared_ptr<ui::View>& vSelector() const { return vSelector_; }
    const std::shared_ptr<ui::ImageView>& ivNovice() const { return ivNovice_; }
    const std::shared_ptr<ui::Label>& lbInterest() const { return lbInterest_; }
    const std::shared_ptr<ui::Label>& lbSubscription() const { return lbSubscription_; }
    const std::shared_ptr<ui::Label>& lbPublishDate() const { return lbPublishDate_; }
    const std::shared_ptr<ui::Label>& lbCountdown() const { return lbCountdown_; }
    const std::shared_ptr<ui::TableView>& tableview() const { return tableview_; }

private:
    void takeCachedDebt();
    // The debt shown, once its detail (seller and price) has come.
    std::shared_ptr<DebtDetail> detailedDebt() const;
    // The purchase check and its outcome, on a debt with its detail.
    void subscribe();
    void endWaitForDetail();

    std::optional<std::int32_t> debtId_;
    std::shared_ptr<QVInvestModel> model_;
    std::shared_ptr<DebtDetail> debt_; // the debt shown
    std::int64_t segmentType_ = 0;
    std::uint64_t detailWait_ = 0; // the detail the buy button waits for (0: none)
    std::vector<std::int64_t> debtDetailFields_;
    std::vector<std::int64_t> loanDetailFields_;
    base::DelayedCall countdownCall_;

    std::shared_ptr<ui::Button> btnDebtDetail_, btnLoanDetail_, btnSubscribe_;
    std::shared_ptr<ui::View> vSelector_;
    std::shared_ptr<ui::ImageView> ivNovice_;
    std::shared_ptr<ui::Label> lbInterest_, lbSubscription_, lbPublishDate_, lbCountdown_;
    std::shared_ptr<ui::TableView> tableview_;
};
