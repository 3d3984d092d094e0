/*
 * Shows the user model's funds-flow list in a table under a two-filter header, a page at a time.
 * Picking a row in the type or period picker stores a server code, retitles the header and starts
 * the refresh header, whose action asks the model for the first page. The paging footer asks for
 * the next page with the same filters. The model posts my_fundsflow_list when a page lands, and
 * refreshData stops both spinners and reloads, so rows are always read straight from the model's
 * list.
 */
#include "screens/account/QVFundsFlowController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/view/StringColor.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/PagingFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "screens/account/QVFundsFlowCell.h"
#include "screens/account/QVFundsFlowHeaderView.h"
#include "shell/QVAppDelegate.h"
#include "shell/views/QVPickerController.h"

namespace {

// Looks up each key in order, so the result lines up row for row with the keys given.
std::vector<std::string> localizedAll(std::initializer_list<const char*> keys) {
    std::vector<std::string> texts;
    for (const char* key : keys) texts.push_back(base::localized(key));
    return texts;
}

} // namespace

QVFundsFlowController::QVFundsFlowController() = default;

// Pairs with the observer added in prepareUI, so no notification reaches a destroyed controller.
QVFundsFlowController::~QVFundsFlowController() { QVNotificationHelper::removeObserver(this); }

// A function-local static, built once. Row i holds the code for title i of recordArray, so row 4
// sends 100.
const std::vector<std::int32_t>& QVFundsFlowController::typeDict() {
    static const std::vector<std::int32_t> codes{0, 220, 230, 1350, 100, 1100, -1};
    return codes;
}

// Built once on the first call, so the titles keep the strings looked up then.
const std::vector<std::string>& QVFundsFlowController::recordArray() {
    static const std::vector<std::string> titles =
        localizedAll({"str_flowtype_all", "str_flowtype_principal", "str_flowtype_interest", "str_flowtype_invest",
                      "str_flowtype_charge", "str_flowtype_cash", "str_flowtype_other"});
    return titles;
}

const std::vector<std::string>& QVFundsFlowController::timeArray() {
    static const std::vector<std::string> titles =
        localizedAll({"str_flowperiod_all", "str_flowperiod_three_months", "str_flowperiod_two_months",
                      "str_flowperiod_one_month", "str_flowperiod_recent"});
    return titles;
}

void QVFundsFlowController::viewDidLoad() {
    QVBaseTableController::viewDidLoad();
    // Without an app or a user model, every query below is skipped and the list stays empty.
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    prepareUI();
}

void QVFundsFlowController::prepareUI() {
    navigationItem().setTitle(base::localized("str_account_fundsflow"));
    recordTypeIndex_ = 0;
    // Period code 4 is picker row 0, the first title of timeArray.
    timeTypeIndex_ = 4;
    auto self = std::static_pointer_cast<QVFundsFlowController>(sharedSelf());
    QVNotificationHelper::addObserver(self, &QVFundsFlowController::refreshData,
                                      QVNotificationName::my_fundsflow_list);
    // Asks for the first page right away, before the refresh header exists, so the list fills on
    // first show.
    onRefreshViewControlEventValueChanged();

    auto table = tableView();
    // The header and footer blocks hold the controller weakly, so the table that owns them doesn't
    // keep it alive.
    std::weak_ptr<QVFundsFlowController> weak = self;
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto me = weak.lock()) me->onRefreshViewControlEventValueChanged();
    });
    header->setAutomaticallyChangesAlpha(true);
    table->setRefreshHeader(header);
    auto footer = std::make_shared<ui::PagingFooter>([weak] {
        if (auto me = weak.lock()) me->onReloadViewControlEventValueChanged();
    });
    // Stays hidden until numberOfRows learns that the model has another page.
    footer->setHidden(true);
    table->setPagingFooter(footer);

    typePickerController_ = QVPickerController::pickerController();
    typePickerController_->setDelegate(self);
    typePickerController_->setItems(recordArray());
    timePickerController_ = QVPickerController::pickerController();
    timePickerController_->setDelegate(self);
    timePickerController_->setItems(timeArray());

    table->setBackgroundColor(StringColor::qv_colorWithHexString("#f8f8f8"));
    // The full width of the view and 54 points high: the 44-point strip plus the grey band.
    tableHeaderView_ =
        QVFundsFlowHeaderView::create({{0, 0}, {view()->bounds().size.width, QVFundsFlowHeaderView::height}});
    tableHeaderView_->setDelegate(self);
    table->setTableHeaderView(tableHeaderView_);
}

void QVFundsFlowController::onRefreshViewControlEventValueChanged() {
    // false asks for the first page; onReloadViewControlEventValueChanged sends true for the next
    // page with the same filters.
    if (userModel_) userModel_->queryMyFundsFlow(false, recordTypeIndex_, static_cast<std::int32_t>(timeTypeIndex_));
}

void QVFundsFlowController::onReloadViewControlEventValueChanged() {
    if (userModel_) userModel_->queryMyFundsFlow(true, recordTypeIndex_, static_cast<std::int32_t>(timeTypeIndex_));
}

void QVFundsFlowController::refreshData(const base::Notification&) {
    auto table = tableView();
    if (auto header = table->refreshHeader()) header->endRefreshing();
    if (auto footer = table->pagingFooter()) footer->endRefreshing();
    // Also after a failure: a failed change of filter empties the list.
    table->reloadData();
}

void QVFundsFlowController::qv_fundsFlowHeaderViewDidSeletedType(std::int64_t type) {
    buttonType_ = type;
    auto self = sharedSelf();
    if (type == QVFundsFlowHeaderView::recordType) {
        typePickerController_->showWithViewController(self, std::nullopt, true);
    } else if (type == QVFundsFlowHeaderView::timeType) {
        timePickerController_->showWithViewController(self, std::nullopt, true);
    } else {
        QVLog::warning("Unexpected tab index: %d", static_cast<int>(buttonType_));
    }
}

void QVFundsFlowController::pickerController(QVPickerController&, std::int64_t index) {
    if (buttonType_ == QVFundsFlowHeaderView::recordType && index >= 0 &&
        static_cast<std::size_t>(index) < typeDict().size()) {
        recordTypeIndex_ = typeDict()[static_cast<std::size_t>(index)];
        tableHeaderView_->updateTitle(recordArray()[static_cast<std::size_t>(index)], buttonType_);
    } else if (buttonType_ == QVFundsFlowHeaderView::timeType && index >= 0 &&
               static_cast<std::size_t>(index) < timeArray().size()) {
        // Picker rows run opposite to the period codes: row 0 sends 4 and row 4 sends 0.
        timeTypeIndex_ = 4 - index;
        tableHeaderView_->updateTitle(timeArray()[static_cast<std::size_t>(index)], buttonType_);
    }
    // Runs even when the index matched no case, so every pick re-queries with whatever filters are
    // stored.
    if (auto header = tableView()->refreshHeader()) header->beginRefreshing();
}

void QVFundsFlowController::pickerControllerDidCancel(QVPickerController&) {
    // The pick was dropped, so the filters and the list stay as they were.
    tableHeaderView_->resetWithType(buttonType_);
}

std::size_t QVFundsFlowController::numberOfRows(ui::TableView& tableView, std::size_t) {
    const std::size_t count = userModel_ ? userModel_->fundsFlowList().size() : 0;
    // Recomputed on every reload, so the footer shows only while the model reports more pages.
    if (auto footer = tableView.pagingFooter()) footer->setHidden(!(userModel_ && userModel_->hasMoreFundsFlow()));
    if (count == 0) showEmptyView();
    else hideEmptyView();
    return count;
}

std::shared_ptr<ui::TableViewCell> QVFundsFlowController::cellForRow(ui::TableView& tableView,
                                                                     ui::IndexPath indexPath) {
    auto cell = QVFundsFlowCell::cellWithTableView(tableView);
    std::shared_ptr<FundsFlow> flow;
    // A row past the end of the list gets a null record, which empties the cell's labels.
    if (userModel_ && indexPath.row < userModel_->fundsFlowList().size())
        flow = userModel_->fundsFlowList()[indexPath.row];
    cell->setFundsFlow(std::move(flow));
    return cell;
}

std::optional<double> QVFundsFlowController::heightForRow(ui::TableView&, ui::IndexPath) {
    return QVFundsFlowCell::rowHeight;
}

void QVFundsFlowController::showEmptyView() {
    QVBaseTableController::showEmptyView();
    // The base class may have made no empty view, and then there is nothing to place.
    if (!emptyView()) return;
    const ui::Rect f = view()->frame();
    // Covers the view below the filter bar so the filters stay tappable: a 600-point frame puts it
    // at y 54 with a height of 546.
    emptyViewSlot().show(*view(), {{0, QVFundsFlowHeaderView::height},
                                   {f.size.width, f.size.height - QVFundsFlowHeaderView::height}});
}
