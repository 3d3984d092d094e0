/*
 * Shows the user's debts in three tabs (sellable, sales and purchases) over one table, whose rows
 * come from the user model's cached list for the tab's category. Switching tabs, pulling to
 * refresh and showing the load-more footer ask the user model for the list, and the list notice
 * reloads the table only when its category is the tab shown. In the sales and purchases tabs row 0
 * is a title row, so item i sits at row i + 1. A sale starts through a segue carrying the debt id;
 * undoing a sale goes through an action sheet, and undoing_ maps each debt to its pending request
 * so the reply can be matched and the row's undo kept disabled.
 */
#include "screens/trade/QVMyAttornController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/DebtTradeInfo.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Screen.h"
#include "screens/trade/QVMyAttornBoughtCell.h"
#include "screens/trade/QVMyAttornCanTransferCell.h"
#include "screens/trade/QVMyAttornSectionFooterView.h"
#include "screens/trade/QVMyAttornTitleCell.h"
#include "screens/trade/QVMyTransferRecordCell.h"
#include "screens/trade/QVTradeViews.h"
#include "shell/QVLayoutView.h"
#include "shell/IQVDebtScreen.h"
#include "shell/QVAppDelegate.h"

#include <algorithm>

namespace {

// Height of the tab bar; the table starts below it and the selection bar sits in its last 2
// points.
constexpr double kTabHeight = 40;
// Height given to the pull-to-refresh header.
constexpr double kListHeaderHeight = 54;
// The title row stays above the empty view.
constexpr double kTitleRowHeight = 35;

} // namespace

QVMyAttornController::QVMyAttornController() = default;

QVMyAttornController::~QVMyAttornController() { QVNotificationHelper::removeObserver(this); }

void QVMyAttornController::loadView() { setView(std::make_shared<QVLayoutView>(ui::Screen::main().bounds())); }

void QVMyAttornController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    setTitle(base::localized("str_account_my_debt"));
    // Starts on the sellable tab, matching the button selected below.
    recordType_ = 0;
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();

    auto self = std::static_pointer_cast<QVMyAttornController>(sharedSelf());
    auto root = view();
    root->setBackgroundColor(ui::Color::white(0.96875));
    const ui::Rect bounds = root->bounds();
    const double width = bounds.size.width;
    using V = QVTradeViews;
    // Three equal tabs; the selection bar is one third wide and slides to the tapped tab's x.
    const double third = width / 3;
    btnCanTransfer_ = V::textButton(*root, {0, 0, third, kTabHeight}, base::localized("str_can_transfer"), V::kText);
    btnTransferred_ = V::textButton(*root, {third, 0, third, kTabHeight}, base::localized("str_transfer_record"),
                                    V::kText);
    btnCompleted_ = V::textButton(*root, {2 * third, 0, third, kTabHeight}, base::localized("str_bought"), V::kText);
    for (const auto& button : {btnCanTransfer_, btnTransferred_, btnCompleted_})
        button->setTitleColor(V::kRed, ui::controlStateSelected);
    btnCanTransfer_->setSelected(true);
    vSelected_ = std::make_shared<ui::View>(ui::Rect{0, kTabHeight - 2, third, 2});
    vSelected_->setBackgroundColor(V::kRed);
    root->addSubview(vSelected_);
    tableView_ = std::make_shared<ui::TableView>(ui::Rect{0, kTabHeight, width, bounds.size.height - kTabHeight});
    tableView_->registerCellClass<QVMyAttornCanTransferCell>(QVMyAttornCanTransferCell::reuseIdentifier);
    tableView_->registerCellClass<QVMyAttornTitleCell>(QVMyAttornTitleCell::reuseIdentifier);
    tableView_->registerCellClass<QVMyTransferRecordCell>(QVMyTransferRecordCell::reuseIdentifier);
    tableView_->registerCellClass<QVMyAttornBoughtCell>(QVMyAttornBoughtCell::reuseIdentifier);
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    root->addSubview(tableView_);

    btnCanTransfer_->addTarget(self, &QVMyAttornController::onCanTransferButtonClicked, ui::controlEventTouchUpInside);
    btnTransferred_->addTarget(self, &QVMyAttornController::onTransferredButtonCliecked,
                               ui::controlEventTouchUpInside);
    btnCompleted_->addTarget(self, &QVMyAttornController::onTransferCompltedButtonClicked,
                             ui::controlEventTouchUpInside);

    // Each callback captures this screen weakly, since the view, the header and the animation keep
    // their callbacks while this screen keeps those views.
    std::weak_ptr<QVMyAttornController> weak = self;
    std::static_pointer_cast<QVLayoutView>(root)->setOnLayout([weak](ui::Size size) {
        if (auto screen = weak.lock())
            screen->tableView_->setFrame({0, kTabHeight, size.width, size.height - kTabHeight});
    });
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto screen = weak.lock()) screen->onRefreshViewControlEventValueChanged();
    });
    header->setAutomaticallyChangesAlpha(true);
    header->setFrame({0, 0, width, kListHeaderHeight});
    tableView_->setRefreshHeader(header);
    // Asks for the first tab's list at once; the reply comes back as the list notice.
    onRefreshViewControlEventValueChanged();

    QVNotificationHelper::addObserver(self, &QVMyAttornController::onMyAttornListNotice,
                                      QVNotificationName::my_attorn_list);
    QVNotificationHelper::addObserver(self, &QVMyAttornController::onMyDebtTransferUndoNotice,
                                      QVNotificationName::debt_transfer_undo_result);
    QVNotificationHelper::addObserver(self, &QVMyAttornController::onReloadMyCanTransferAttorn,
                                      QVNotificationName::my_attorn__list_reload);
}

void QVMyAttornController::didReceiveMemoryWarning() {
    QVBaseViewController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

// Any value other than 0 or 1 maps to the bought category.
std::int64_t QVMyAttornController::getCurrentCategory() const {
    switch (recordType_) {
    case 0: return categoryCanTransfer;
    case 1: return categoryTransfer;
    default: return categoryBought;
    }
}

// 0 with no user model or while the tab's list is not yet cached.
std::size_t QVMyAttornController::itemCount() const {
    if (!userModel_) return 0;
    const auto list = userModel_->getMyAttornList(getCurrentCategory());
    return list ? list->size() : 0;
}

void QVMyAttornController::onCanTransferButtonClicked(ui::Button& sender) {
    recordType_ = 0;
    setSelectedButton(sender);
}

void QVMyAttornController::onTransferredButtonCliecked(ui::Button& sender) {
    recordType_ = 1;
    setSelectedButton(sender);
}

void QVMyAttornController::onTransferCompltedButtonClicked(ui::Button& sender) {
    recordType_ = 2;
    setSelectedButton(sender);
}

void QVMyAttornController::setSelectedButton(ui::Button& button) {
    // The empty view is shown first; the reload below then lets numberOfRows hide it if the cached
    // list has rows.
    showEmptyView();
    // A refresh still running for the previous tab is ended.
    if (auto header = tableView_->refreshHeader()) header->endRefreshing();
    for (const auto& tab : {btnCanTransfer_, btnTransferred_, btnCompleted_}) tab->setSelected(tab.get() == &button);
    const double x = button.frame().origin.x;
    std::weak_ptr<ui::View> bar = vSelected_;
    ui::View::animate(0.2, [bar, x] {
        if (auto view = bar.lock()) {
            ui::Rect frame = view->frame();
            frame.origin.x = x;
            view->setFrame(frame);
        }
    });
    // Asks the model only when the new tab has no cached list; otherwise the cache is shown as it
    // is.
    reloadAttornList();
}

void QVMyAttornController::onRefreshViewControlEventValueChanged() {
    if (userModel_) userModel_->queryMyAttornList(getCurrentCategory(), 0);
}

void QVMyAttornController::reloadAttornList() {
    if (userModel_ && !userModel_->getMyAttornList(getCurrentCategory()))
        userModel_->queryMyAttornList(getCurrentCategory(), 0);
    tableView_->reloadData();
}

void QVMyAttornController::showEmptyView() {
    QVBaseViewController::showEmptyView();
    if (!emptyView()) return;
    const ui::Rect frame = view()->frame();
    // Inside the table, below its title row.
    emptyViewSlot().show(*tableView_, {0, kTitleRowHeight, frame.size.width, frame.size.height - kTitleRowHeight});
}

std::size_t QVMyAttornController::numberOfRows(ui::TableView&, std::size_t) {
    const std::size_t n = itemCount();
    if (n < 1) {
        showEmptyView();
    } else {
        hideEmptyView();
    }
    // The sales and purchases tabs put a title row first: 3 records give 4 rows, and with none the
    // title row still shows above the empty view.
    return recordType_ == 0 ? n : n + 1;
}

std::shared_ptr<ui::TableViewCell> QVMyAttornController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    const auto list = userModel_ ? userModel_->getMyAttornList(getCurrentCategory()) : std::nullopt;
    auto item = [&](std::size_t index) -> std::shared_ptr<DebtTradeInfo> {
        return list && index < list->size() ? (*list)[index] : nullptr;
    };
    auto self = std::static_pointer_cast<QVMyAttornController>(sharedSelf());
    if (recordType_ == 0) {
        // The cast relies on the class registered in viewDidLoad for this identifier.
        auto cell = std::dynamic_pointer_cast<QVMyAttornCanTransferCell>(
            tableView.dequeueReusableCell(QVMyAttornCanTransferCell::reuseIdentifier));
        // Set on every dequeue, as a reused cell may have served another row.
        cell->setTransferDelegate(std::static_pointer_cast<IDebtTransferDelegate>(self));
        // item gives null past the cached list, which the cells show as a blank row.
        cell->setAttornInfo(item(indexPath.row));
        return cell;
    }
    if (indexPath.row == 0) {
        auto cell = std::dynamic_pointer_cast<QVMyAttornTitleCell>(
            tableView.dequeueReusableCell(QVMyAttornTitleCell::reuseIdentifier));
        cell->setCategory(getCurrentCategory());
        return cell;
    }
    if (recordType_ == 1) {
        auto cell = std::dynamic_pointer_cast<QVMyTransferRecordCell>(
            tableView.dequeueReusableCell(QVMyTransferRecordCell::reuseIdentifier));
        // Row 0 is the title, so row 1 shows item 0.
        auto debt = item(indexPath.row - 1);
        cell->setAttornInfo(debt);
        // Disabled while an undo for this debt waits for its reply.
        cell->setUndoEnabled(!debt || !undoing_.contains(debt->debtInfo()->debtId));
        cell->setTransferUndoDelegate(std::static_pointer_cast<ITransferUndoDelegate>(self));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QVMyAttornBoughtCell>(
        tableView.dequeueReusableCell(QVMyAttornBoughtCell::reuseIdentifier));
    cell->setAttornInfo(item(indexPath.row - 1));
    return cell;
}

std::optional<double> QVMyAttornController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    // Must match the row layout chosen in cellForRow.
    if (recordType_ == 0) return QVMyAttornCanTransferCell::rowHeight;
    if (indexPath.row == 0) return QVMyAttornTitleCell::rowHeight;
    return recordType_ == 1 ? QVMyTransferRecordCell::rowHeight : QVMyAttornBoughtCell::rowHeight;
}

std::optional<double> QVMyAttornController::heightForHeader(ui::TableView&, std::size_t) { return 0.01; }

// The footer has height only while the model says more can be loaded.
std::optional<double> QVMyAttornController::heightForFooter(ui::TableView&, std::size_t) {
    const bool more = userModel_ && userModel_->hasMoreAttornData(getCurrentCategory());
    return more ? QVMyAttornSectionFooterView::height : 0.01;
}

std::shared_ptr<ui::View> QVMyAttornController::viewForFooter(ui::TableView&, std::size_t) {
    if (!userModel_ || !userModel_->hasMoreAttornData(getCurrentCategory())) return nullptr;
    return std::make_shared<QVMyAttornSectionFooterView>(
        ui::Rect{0, 0, view()->frame().size.width, QVMyAttornSectionFooterView::height});
}

void QVMyAttornController::willDisplayFooterView(ui::TableView&, ui::View&, std::size_t) {
    // Reaching the footer asks for more of the tab's list, passing 1 where the refresh and the tab
    // switch pass 0.
    if (userModel_) userModel_->queryMyAttornList(getCurrentCategory(), 1);
}

void QVMyAttornController::onMyAttornListNotice(const base::Notification& notification) {
    // Ended for any reply, whichever tab it is for.
    if (auto header = tableView_->refreshHeader()) header->endRefreshing();
    // A missing category reads as -1, which matches no tab, so that reply is ignored.
    const std::int64_t category = base::valueFor(notification.userInfo, QVNotificationKey::my_attorn_category).toInt(-1);
    if (category != getCurrentCategory()) return;
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    if (!succeeded(result)) {
        QVLog::error("Query my attorn list failed, category: %d", category);
        return;
    }
    // Reloads only on success; a failure keeps the rows shown.
    tableView_->reloadData();
}

void QVMyAttornController::onTransferDebt(std::int32_t debtId) {
    // Kept for prepareForSegue, which runs during performSegue.
    transferDebtId_ = debtId;
    performSegue(segueTransferApply, sharedSelf());
}

void QVMyAttornController::prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr&) {
    // Nothing is set when the destination takes no debt id or no debt was chosen.
    if (auto apply = std::dynamic_pointer_cast<IQVDebtScreen>(segue.destinationViewController());
        apply && transferDebtId_)
        apply->setDebtId(*transferDebtId_);
}

void QVMyAttornController::onTransferUndo(std::int32_t debtId) {
    auto sheet = std::make_shared<ui::ActionSheet>(std::nullopt,
                                                   std::static_pointer_cast<ui::AlertViewDelegate>(
                                                       std::static_pointer_cast<QVMyAttornController>(sharedSelf())),
                                                   base::localized("str_cancel"), base::localized("str_undo"));
    // The tag carries the debt id to alertViewClickedButton.
    sheet->setTag(debtId);
    sheet->showInView(*view());
}

// One undo per sale: the row's undo stays disabled from the confirmation
// until the reply, which enables it again or takes the row away.
void QVMyAttornController::alertViewClickedButton(ui::AlertView& alert, std::int64_t index) {
    if (index == alert.cancelButtonIndex() || !userModel_) return;
    const auto debtId = static_cast<std::int32_t>(alert.tag());
    // A second confirmation while one is pending sends nothing.
    if (undoing_.contains(debtId)) return;
    // Stores the request id that the reply will carry.
    undoing_[debtId] = userModel_->undoDebtSell(debtId);
    // Reloads so the row draws its undo button disabled.
    tableView_->reloadData();
}

void QVMyAttornController::onMyDebtTransferUndoNotice(const base::Notification& notification) {
    const bool undone = succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object));
    // Matched by request id, not debt id, so only an undo sent from this screen counts.
    const auto own = std::find_if(undoing_.begin(), undoing_.end(), [&](const auto& undo) {
        return undo.second == QVOwnRequests::requestOf(notification);
    });
    if (own == undoing_.end()) {
        // Sent from a screen the person left: its success still moved the
        // debt, so the rows are asked again, without a word.
        if (undone) reloadAttornList();
        return;
    }
    undoing_.erase(own);
    // A failure enables the row's undo again through the reload and tells the user.
    if (!undone) {
        tableView_->reloadData();
        QVToast::show(base::localized("hint_undo_failed"));
        return;
    }
    reloadAttornList();
    // Screens holding the invest list are told to reload it.
    QVNotificationHelper::notify(QVNotificationName::invest__list_reload, nullptr);
    QVToast::show(base::localized("hint_undo_success"));
}

void QVMyAttornController::onReloadMyCanTransferAttorn(const base::Notification&) {
    // Asks again for the tab shown, which may not be the sellable one.
    onRefreshViewControlEventValueChanged();
    // The user model has emptied the lists of a sale: the rows go at once.
    tableView_->reloadData();
}
