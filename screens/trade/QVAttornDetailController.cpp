/*
 * Shows a debt on transfer: a header with rate, price, release date and a live countdown, two tabs
 * that switch the table between the debt's fields and its loan's fields, and a buy button. The
 * debt comes from the invest model's cache and is refreshed by attorn_detail_result notices; loan
 * rows fill lazily through invest_detail_result notices. Buying needs a debt with its detail.
 * Without it, the button sends a detail request and shows a wait, and only the reply to that
 * request goes on to the check and the segue to the confirm screen, which is handed the debt id.
 */
#include "screens/trade/QVAttornDetailController.h"

#include "core/foundation/NSStringExt.h"
#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/QVTextUtils.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/TimeUtils.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/invest/QVInvestModel.h"
#include "core/models/records/DebtDetail.h"
#include "core/protocol/RequestResultCode.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Screen.h"
#include "screens/trade/QVAttornDetailCell.h"
#include "screens/trade/QVTradeViews.h"
#include "shell/QVLayoutView.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/QVPresentations.h"
#include "shell/views/QVAlert.h"
#include "shell/views/QVHudHelper.h"

#include <algorithm>
#include <chrono>

namespace {

// The table spans from kHeaderHeight + kSegmentHeight down to kButtonHeight above the bottom: in a
// 667-point-high view it is 667 - 190 - 50 = 427 points tall.
constexpr double kHeaderHeight = 150;
constexpr double kSegmentHeight = 40;
constexpr double kButtonHeight = 50;

} // namespace

QVAttornDetailController::QVAttornDetailController() = default;

// Ends the observations added in viewDidLoad, so no notice reaches the screen after it is gone.
QVAttornDetailController::~QVAttornDetailController() { QVNotificationHelper::removeObserver(this); }

// The debt the screen shows: the cached one when the screen opened, then the
// one each detail reply of this debt brings. A list refresh that replaces or
// drops the cached debt leaves it as it is: only a detail replaces what is
// held.
void QVAttornDetailController::takeCachedDebt() {
    // Nothing is taken without the model or an id. A cached debt with detail always replaces the
    // held one; one without detail only fills an empty slot, so a held detailed debt never falls
    // back to a bare one.
    auto cached = model_ && debtId_ ? model_->getDebtInfo(*debtId_) : nullptr;
    if (cached && (cached->hasDetail() || !debt_)) debt_ = std::move(cached);
}

// Null unless the held debt has its detail; the buy button and the detail reply use this to decide
// whether the purchase check can run.
std::shared_ptr<DebtDetail> QVAttornDetailController::detailedDebt() const {
    return debt_ && debt_->hasDetail() ? debt_ : nullptr;
}

void QVAttornDetailController::loadView() { setView(std::make_shared<QVLayoutView>(ui::Screen::main().bounds())); }

void QVAttornDetailController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    segmentType_ = 0;
    // Each list holds QVAttornDetailCell field types in row order; type 11 appears in both, fifth
    // on the debt tab and last on the loan tab.
    debtDetailFields_ = {0, 1, 2, 3, 11, 4};
    loanDetailFields_ = {5, 6, 7, 8, 9, 10, 11};
    if (auto app = QVAppDelegate::getInstance()) model_ = app->getInvestModel();
    takeCachedDebt();
    auto debt = debt_;
    // The title is set here only when the cache already has the debt; otherwise the first detailed
    // reply sets it.
    if (debt) setTitle(debt->baseInfo()->loanInfo()->baseInfo()->title);

    // The layout callback and the countdown below keep only weak pointers made from this, so
    // neither keeps the screen alive.
    auto self = std::static_pointer_cast<QVAttornDetailController>(sharedSelf());
    QVNotificationHelper::addObserver(self, &QVAttornDetailController::onAttronDetailNotice,
                                      QVNotificationName::attorn_detail_result);
    QVNotificationHelper::addObserver(self, &QVAttornDetailController::onLoanDetailNotice,
                                      QVNotificationName::invest_detail_result);

    // Layout: the header (rate, price, date, countdown), the two segment
    // buttons with the bar under the selected one, the fields, the buy button.
    auto root = view();
    root->setBackgroundColor(ui::Color::white(0.96875));
    const ui::Rect bounds = root->bounds();
    const double width = bounds.size.width;
    using V = QVTradeViews;
    auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
    header->setBackgroundColor(QVColorFromHex(0x333092));
    root->addSubview(header);
    ivNovice_ = std::make_shared<ui::ImageView>(ui::Image::named("novice"));
    ivNovice_->setFrame({width - 50, 10, 40, 20});
    ivNovice_->setHidden(true);
    header->addSubview(ivNovice_);
    V::label(*header, {V::kMargin, 10, 200, 20}, 12, ui::Color::white(1, 0.7), base::localized("str_incoming_rate"));
    lbInterest_ = V::label(*header, {V::kMargin, 30, width - 2 * V::kMargin, 44}, 36, ui::Color::whiteColor());
    lbSubscription_ = V::label(*header, {V::kMargin, 80, width / 2 - V::kMargin, 20}, 13, ui::Color::whiteColor());
    lbPublishDate_ = V::label(*header, {width / 2, 80, width / 2 - V::kMargin, 20}, 13, ui::Color::whiteColor());
    lbCountdown_ = V::label(*header, {V::kMargin, 110, width - 2 * V::kMargin, 24}, 14, ui::Color::whiteColor());

    btnDebtDetail_ = V::textButton(*root, {0, kHeaderHeight, width / 2, kSegmentHeight},
                                   base::localized("str_debt_info"), V::kText);
    btnLoanDetail_ = V::textButton(*root, {width / 2, kHeaderHeight, width / 2, kSegmentHeight},
                                   base::localized("str_loan_info"), V::kText);
    // Both tabs use the same selected color; the debt tab starts selected to match segmentType_ 0.
    for (const auto& button : {btnDebtDetail_, btnLoanDetail_}) button->setTitleColor(V::kRed, ui::controlStateSelected);
    btnDebtDetail_->setSelected(true);
    // The bar sits on the bottom 2 points of the tab row under the left half; setSelectButton
    // later moves only its x.
    vSelector_ = std::make_shared<ui::View>(ui::Rect{0, kHeaderHeight + kSegmentHeight - 2, width / 2, 2});
    vSelector_->setBackgroundColor(V::kRed);
    root->addSubview(vSelector_);

    const double tableTop = kHeaderHeight + kSegmentHeight;
    tableview_ = std::make_shared<ui::TableView>(
        ui::Rect{0, tableTop, width, bounds.size.height - tableTop - kButtonHeight});
    tableview_->registerCellClass<QVAttornDetailCell>(QVAttornDetailCell::reuseIdentifier);
    tableview_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableview_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    root->addSubview(tableview_);
    btnSubscribe_ = V::mainButton(*root, {0, bounds.size.height - kButtonHeight, width, kButtonHeight},
                                  base::localized("str_investing"));

    btnDebtDetail_->addTarget(self, &QVAttornDetailController::onDebtDetailButtonClicked,
                              ui::controlEventTouchUpInside);
    btnLoanDetail_->addTarget(self, &QVAttornDetailController::onLoanDetailButtonClicked,
                              ui::controlEventTouchUpInside);
    btnSubscribe_->addTarget(self, &QVAttornDetailController::onSubscribeButtonClicked,
                             ui::controlEventTouchUpInside);
    std::weak_ptr<QVAttornDetailController> weak = self;
    // On each layout only the table and the buy button follow the new size; the header, the tabs
    // and the bar keep the widths they got at load.
    std::static_pointer_cast<QVLayoutView>(root)->setOnLayout([weak, tableTop](ui::Size size) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->tableview_->setFrame({0, tableTop, size.width, size.height - tableTop - kButtonHeight});
        screen->btnSubscribe_->setFrame({0, size.height - kButtonHeight, size.width, kButtonHeight});
    });

    // With the detail cached, the header fills at once; otherwise a detail request goes out and
    // its reply fills the header. Its request id is not kept, so that reply never counts as the
    // buy button's wait.
    if (debt && debt->hasDetail()) {
        updateInfoPane(*debt);
    } else if (model_ && debtId_) {
        model_->queryAttornDetail(*debtId_);
    }
}

void QVAttornDetailController::didReceiveMemoryWarning() {
    QVBaseViewController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

void QVAttornDetailController::updateInfoPane(const DebtDetail& debt) {
    const LoanDetail& loan = *debt.baseInfo()->loanInfo();
    ivNovice_->setHidden(loan.baseInfo()->classify != 1);
    lbInterest_->setText(QVLocalizedFormat::format("%.2f", debt.expectedRate));
    lbSubscription_->setText(NSStringExt::convertMoneyFormate(debt.payAmount) + "元");
    lbPublishDate_->setText(debt.releaseDate);
    // The deadline is read as seconds since 1970, since each tick subtracts the current time in
    // that unit.
    countdown(static_cast<double>(debt.deadline));
}

void QVAttornDetailController::countdown(double deadline) {
    // One chain per screen: a new header restarts it, and the screen's end
    // ends it.
    std::weak_ptr<QVAttornDetailController> weak = std::static_pointer_cast<QVAttornDetailController>(sharedSelf());
    // Each tick is a single call one second later that re-arms itself through countdown. It
    // recomputes the time left from the clock instead of counting down, so a late tick does not
    // drift, and a tick after the screen is gone does nothing.
    countdownCall_.start(std::chrono::seconds(1), [weak, deadline] {
        auto self = weak.lock();
        if (!self) return;
        const double left = deadline - TimeUtils::timeIntervalSince1970(TimeUtils::date());
        // Truncated toward zero; a deadline far outside any date is held in range.
        constexpr double kLimit = 1e15;
        // Example: 90.7 seconds left shows 90 and re-arms; 0.4 left shows 0 and, being under 1,
        // ends the chain with a new detail request; a past deadline shows a negative count and
        // ends the same way.
        const auto seconds = static_cast<std::int64_t>(std::clamp(left, -kLimit, kLimit));
        self->lbCountdown_->setText(QVTextUtils::format(base::localized("fmt_time_countdown"), seconds));
        if (seconds >= 1) {
            self->countdown(deadline);
        } else {
            self->onCountdownTimeout();
        }
    });
}

void QVAttornDetailController::onCountdownTimeout() {
    // The reply restarts the countdown through updateInfoPane, so while the deadline is still past
    // the detail is asked again one second after each reply.
    if (model_ && debtId_) model_->queryAttornDetail(*debtId_);
}

void QVAttornDetailController::onAttronDetailNotice(const base::Notification& notification) {
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    // -1 marks a reply without a debt id; the first check lets such a reply through.
    const std::int64_t named = base::valueFor(notification.userInfo, QVNotificationKey::key_debtid).toInt(-1);
    if (named != -1 && (!debtId_ || named != *debtId_)) return; // another debt's answer
    // The buy button's wait ends with the answer to its own request only.
    const bool own = detailWait_ != 0 && QVOwnRequests::requestOf(notification) == detailWait_;
    // A failure ends the wait and shows a toast only when it answers the buy button's own request;
    // other failures are only logged.
    if (!succeeded(result)) {
        QVLog::error("Query attron detail error: %d", result ? result->result : -1);
        if (own) {
            endWaitForDetail();
            QVToast::show(result && !result->message.empty() ? result->message
                                                             : base::localized("hint_debt_detail_failed"));
        }
        return;
    }
    // A success is used only when it names this debt.
    if (!debtId_ || base::valueFor(notification.userInfo, QVNotificationKey::key_debtid).toInt(-1) != *debtId_) return;
    takeCachedDebt();
    if (auto debt = detailedDebt()) {
        setTitle(debt->baseInfo()->loanInfo()->baseInfo()->title);
        updateInfoPane(*debt);
        // Only the debt tab reloads here; the loan tab reloads on its own loan notice.
        if (segmentType_ == 0) tableview_->reloadData();
    }
    // Only the buy button's own request goes on to the check, so a background refresh from load or
    // from the countdown never starts a purchase.
    if (!own) return;
    endWaitForDetail();
    // A success that still leaves no detailed debt in the cache is shown to the buyer as a
    // failure.
    if (detailedDebt()) {
        subscribe();
    } else {
        QVToast::show(base::localized("hint_debt_detail_failed"));
    }
}

void QVAttornDetailController::onLoanDetailNotice(const base::Notification& notification) {
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    if (!succeeded(result)) {
        QVLog::error("Query loan detail error: %d", result ? result->result : -1);
        return;
    }
    auto debt = debt_;
    if (!debt) return;
    const std::int64_t loanId = base::valueFor(notification.userInfo, QVNotificationKey::key_loanid).toInt(-1);
    // Reloads only when the reply is for this debt's loan and the loan tab is showing; cellForRow
    // then finds the loan in the model.
    if (loanId == debt->baseInfo()->loanInfo()->baseInfo()->loanId && segmentType_ == 1) tableview_->reloadData();
}

void QVAttornDetailController::onDebtDetailButtonClicked(ui::Button& sender) {
    segmentType_ = 0;
    setSelectButton(sender);
}

void QVAttornDetailController::onLoanDetailButtonClicked(ui::Button& sender) {
    segmentType_ = 1;
    setSelectButton(sender);
}

void QVAttornDetailController::setSelectButton(ui::Button& button) {
    // Only the debt button selects the debt tab; any other sender selects the loan tab.
    const bool debtTab = &button == btnDebtDetail_.get();
    btnDebtDetail_->setSelected(debtTab);
    btnLoanDetail_->setSelected(!debtTab);
    const double x = button.frame().origin.x;
    std::weak_ptr<ui::View> bar = vSelector_;
    // The bar slides to the sender's x over 0.2 seconds; the weak pointer skips a bar that is
    // already gone.
    ui::View::animate(0.2, [bar, x] {
        if (auto view = bar.lock()) {
            ui::Rect frame = view->frame();
            frame.origin.x = x;
            view->setFrame(frame);
        }
    });
    // Callers set segmentType_ before this call, so the reload reads the new tab's field list.
    tableview_->reloadData();
}

std::size_t QVAttornDetailController::numberOfRows(ui::TableView&, std::size_t) {
    switch (segmentType_) {
    case 0: return debtDetailFields_.size();
    case 1: return loanDetailFields_.size();
    default: QVLog::warning("Unexpected segment type: %d", segmentType_); return 0;
    }
}

std::shared_ptr<ui::TableViewCell> QVAttornDetailController::cellForRow(ui::TableView& tableView,
                                                                        ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<QVAttornDetailCell>(
        tableView.dequeueReusableCell(QVAttornDetailCell::reuseIdentifier));
    // A dequeue that returns another cell class yields a plain empty cell.
    if (!cell) return std::make_shared<ui::TableViewCell>();
    const auto& fields = segmentType_ == 0 ? debtDetailFields_ : loanDetailFields_;
    // setType clears the value first, so a row drawn without a debt shows a name and no value.
    if (indexPath.row < fields.size()) cell->setType(fields[indexPath.row]);
    auto debt = debt_;
    if (!debt) return cell;
    // Loan rows read the loan attached to the debt. A loan the model has cached replaces it on the
    // debt; otherwise a loan detail request goes out, and its notice reloads the table. Each draw
    // of an uncached loan row sends the request again.
    if (segmentType_ == 1 && model_) {
        const std::int32_t loanId = debt->baseInfo()->loanInfo()->baseInfo()->loanId;
        if (auto loan = model_->getLoanInfo(loanId)) {
            debt->baseInfo()->setLoanInfo(loan);
        } else {
            model_->queryInvestDetail(loanId);
        }
    }
    updateCell(*cell, *debt, indexPath.row);
    return cell;
}

std::optional<double> QVAttornDetailController::heightForRow(ui::TableView&, ui::IndexPath) {
    return QVAttornDetailCell::rowHeight;
}

// The value follows the cell's type, set just before from the tab's list, not the row index; the
// row index only picks the color, with the first row of either tab in one color and the others in
// another.
void QVAttornDetailController::updateCell(QVAttornDetailCell& cell, const DebtDetail& debt, std::size_t row) {
    const DebtInfo& info = *debt.baseInfo();
    const LoanDetail& loan = *info.loanInfo();
    const LoanInfo& loanInfo = *loan.baseInfo();
    std::string value;
    switch (cell.type()) {
    case 0: value = QVLocalizedFormat::localized("fmt_reward_amount", debt.expectedEarning); break;
    case 1: value = QVLocalizedFormat::localized("fmt_term_day", info.leftTermCount); break;
    case 2: value = info.value.value_or(""); break;
    case 3: value = debt.investType; break;
    case 4: value = debt.repayDate; break;
    case 5:
        // Amounts from 10000 up use the second format in units of ten thousand, so 250000 gives
        // 25; below that the plain amount is used.
        value = loan.totalAmount >= 10000
                    ? QVLocalizedFormat::localized("fmt_reward_amount2", loan.totalAmount / 10000)
                    : QVLocalizedFormat::localized("fmt_reward_amount", loan.totalAmount);
        break;
    case 6: value = QVLocalizedFormat::format("%.2f%%", loanInfo.interest); break;
    case 7: value = QVLocalizedFormat::format("%d%s", loanInfo.termCount, loanInfo.term); break;
    case 8: value = loan.repayType; break;
    case 9: value = QVLocalizedFormat::localized("fmt_reward_amount", static_cast<double>(loanInfo.startAmount)); break;
    case 10: value = loan.interestBeginTime; break;
    case 11: value = loan.interestEndTime; break;
    default: break;
    }
    cell.lbValue()->setText(std::move(value));
    cell.lbValue()->setTextColor(QVColorFromHex(row == 0 ? 0xED1B23 : 0x333333));
}

void QVAttornDetailController::onSubscribeButtonClicked(ui::Button&) {
    BRQStatistics::sendEvent(4, QVStatsActions::AttornDetailBuy.page, QVStatsActions::AttornDetailBuy.control);
    // The statistics event above goes out on every tap. Past this point a tap does nothing while a
    // request is pending or without a model or an id.
    if (!model_ || !debtId_ || detailWait_ != 0) return;
    if (!detailedDebt()) {
        // The check needs the seller and the price: the detail first.
        QVHudHelper::showMessage(base::localized("hint_debt_detail_loading"), view().get());
        // The returned request id is kept, so only its reply ends the wait and goes on to
        // subscribe.
        detailWait_ = model_->queryAttornDetail(*debtId_);
        return;
    }
    subscribe();
}

void QVAttornDetailController::endWaitForDetail() {
    // Clearing the id lets a later tap send a new request.
    detailWait_ = 0;
    QVHudHelper::hideHUDForView(view().get());
}

void QVAttornDetailController::subscribe() {
    // Zero goes on to the confirm screen; any other code goes to handleError, which acts on three
    // codes and ignores the rest.
    const std::int64_t code = model_->attornCheck(debt_);
    if (code == 0) {
        performSegue(segueConfirm, sharedSelf());
        return;
    }
    handleError(code);
}

void QVAttornDetailController::handleError(std::int64_t code) {
    std::weak_ptr<QVAttornDetailController> weak = std::static_pointer_cast<QVAttornDetailController>(sharedSelf());
    switch (code) {
    case RequestResultCode::OwnLoanOrDebt: QVToast::show(base::localized("hint_cannot_buy_self_loan")); break;
    case RequestResultCode::NotAuthenticated:
        QVAlert::showWithTitle(
            "", base::localized("hint_alert_user_authenticate"),
            [weak](QVAlertView&, std::int64_t index) {
                // Only the button at index 1, the one after cancel, opens authentication; the weak
                // pointer skips a screen already closed.
                if (auto self = weak.lock(); self && index == 1) QVPresentations::presentAuthentication(*self);
            },
            base::localized("str_cancel"), {base::localized("str_confirm")});
        break;
    case RequestResultCode::NotLoggedIn:
        QVAlert::showWithTitle(
            "", base::localized("hint_invest_after_login"),
            [weak](QVAlertView&, std::int64_t index) {
                if (auto self = weak.lock(); self && index == 1) QVPresentations::presentLogin(*self);
            },
            base::localized("str_cancel"), {base::localized("str_confirm")});
        break;
    default: break;
    }
}

void QVAttornDetailController::prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr&) {
    // The confirm screen gets only the id, not the held debt; without an id, nothing is passed.
    if (auto confirm = std::dynamic_pointer_cast<IQVDebtScreen>(segue.destinationViewController()); confirm && debtId_)
        confirm->setDebtId(*debtId_);
}
