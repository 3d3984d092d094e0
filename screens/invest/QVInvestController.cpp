/*
 * Runs the invest tab: one table shared by two tabs, the loan list (tab 0) and the debt list (tab
 * 1). Each list is a vector of ids held by the shared invest model. Rows look up their record by
 * id, and an extra loading row at the end asks for the next page. A tab switch saves the scroll
 * offset of the tab it leaves, reloads, restores the other tab's offset and asks that list if it
 * is empty. List answers come back as notifications that stop the spinner and reload on success. A
 * row tap stores the id and performs a segue, and prepareForSegue hands the id to the destination
 * screen.
 */
#include "screens/invest/QVInvestController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/models/invest/QVInvestModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "screens/invest/IQVLoanScreen.h"
#include "screens/invest/QVAttornTableCell.h"
#include "screens/invest/QVInvestStyle.h"
#include "screens/invest/QVInvestTableCell.h"
#include "shell/QVLayoutView.h"
#include "screens/invest/QVLoadingRow.h"
#include "shell/IQVDebtScreen.h"
#include "shell/QVAppDelegate.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr double kTabHeight = 40;
constexpr double kSelectorHeight = 2;
// The tab bar, the navigation bar and the status bar.
constexpr double kBarsHeight = 49 + 44 + 20;
} // namespace

QVInvestController::QVInvestController() {
    // Laid out between the bars, never under them.
    setEdgesForExtendedLayout(ui::rectEdgeNone);
}

QVInvestController::~QVInvestController() { QVNotificationHelper::removeObserver(this); }

void QVInvestController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    // The root view reports every size change to the block below, which lays out the tabs, the
    // marker and the table again.
    auto root = std::make_shared<QVLayoutView>(screen);
    root->setBackgroundColor(ui::Color::whiteColor());
    const double w = screen.size.width;
    btnInvest_ = QVInvestStyle::tabButton("str_tab_invest_list", {0, 0, w / 2, kTabHeight});
    btnAttorn_ = QVInvestStyle::tabButton("str_tab_attorn_list", {w / 2, 0, w / 2, kTabHeight});
    btnInvest_->setSelected(true);
    vSelector_ = std::make_shared<ui::View>(ui::Rect{0, kTabHeight - kSelectorHeight, w / 2, kSelectorHeight});
    vSelector_->setBackgroundColor(QVInvestStyle::selectedRed);
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect{0, kTabHeight, w, screen.size.height - kTabHeight});
    tableView_->setBackgroundColor(QVInvestStyle::bandGrey);
    tableView_->registerCell(QVInvestTableCell::reuseIdentifier, [] { return std::make_shared<QVInvestTableCell>(); });
    tableView_->registerCell(QVAttornTableCell::reuseIdentifier, [] { return std::make_shared<QVAttornTableCell>(); });
    QVLoadingRow::registerIn(*tableView_);
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{tableView_, btnInvest_, btnAttorn_, vSelector_})
        root->addSubview(view);
    // Weak, because the root view is owned by the controller; a strong capture would keep both
    // alive.
    std::weak_ptr<QVInvestController> weak = std::static_pointer_cast<QVInvestController>(sharedSelf());
    root->setOnLayout([weak](ui::Size size) {
        auto self = weak.lock();
        if (!self) return;
        const double w = size.width;
        self->btnInvest_->setFrame({0, 0, w / 2, kTabHeight});
        self->btnAttorn_->setFrame({w / 2, 0, w / 2, kTabHeight});
        const ui::Rect marker = self->vSelector_->frame();
        // The marker sits under the selected tab, at x 0 for tab 0 and at half the width
        // otherwise, so it follows rotation or resizing.
        self->vSelector_->setFrame({self->tabIndex_ == 0 ? 0 : w / 2, marker.origin.y, w / 2, kSelectorHeight});
        // Clamped so a view shorter than the tab row gives the table height 0 instead of a
        // negative height.
        self->tableView_->setFrame({0, kTabHeight, w, std::max(0.0, size.height - kTabHeight)});
    });
    setView(root);
}

void QVInvestController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // Both ids are cleared and tab 0 is selected, so a reloaded view starts on the loan list with
    // no pending selection.
    selectedLoanId_.reset();
    selectedDebtId_.reset();
    tabIndex_ = 0;
    auto self = std::static_pointer_cast<QVInvestController>(sharedSelf());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    btnInvest_->addTarget(self, &QVInvestController::onInvestBtnClicked, ui::controlEventTouchUpInside);
    btnAttorn_->addTarget(self, &QVInvestController::onAttornBtnClicked, ui::controlEventTouchUpInside);

    std::weak_ptr<QVInvestController> weak = self;
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto screen = weak.lock()) screen->onPullToUpdateList();
    });
    header->setAutomaticallyChangesAlpha(true);
    tableView_->setRefreshHeader(header);

    if (auto app = QVAppDelegate::getInstance()) model_ = app->getInvestModel();

    QVNotificationHelper::addObserver(self, &QVInvestController::onInvestListNotice,
                                      QVNotificationName::invest_list_result);
    QVNotificationHelper::addObserver(self, &QVInvestController::onAttornListNotice,
                                      QVNotificationName::attorn_list_result);
    QVNotificationHelper::addObserver(self, &QVInvestController::onReloadInvestList,
                                      QVNotificationName::invest__list_reload);

    // The debt list is first asked when its tab opens.
    if (model_) model_->queryInvestList(0);
}

void QVInvestController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    auto nav = navigationController();
    if (!nav) return;
    const double w = view()->frame().size.width;
    // The height is the navigation view less the three bars. For example, 667 - 113 = 554.
    view()->setFrame({0, 0, w, nav->view()->frame().size.height - kBarsHeight});
}

void QVInvestController::didReceiveMemoryWarning() {
    QVBaseViewController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

void QVInvestController::onInvestBtnClicked(ui::Button& sender) { selectTab(0, sender); }

void QVInvestController::onAttornBtnClicked(ui::Button& sender) { selectTab(1, sender); }

void QVInvestController::selectTab(std::int64_t index, ui::Button& tapped) {
    // This must run before tabIndex_ changes, so the offset is saved under the tab being left.
    offsets_.leave(*tableView_, tabIndex_);
    tabIndex_ = index;
    const ui::Rect from = vSelector_->frame();
    const double x = tapped.frame().origin.x;
    auto selector = vSelector_;
    // The marker slides to the tapped button's x, keeping its own y, width and height.
    ui::View::animate(0.2, [selector, from, x] { selector->setFrame({x, from.origin.y, from.size.width, from.size.height}); });
    btnInvest_->setSelected(index == 0);
    btnAttorn_->setSelected(index == 1);
    // Stops a spinner left from a pull on the previous tab.
    endRefreshing();
    tableView_->reloadData();
    // The offset is restored after the reload, so it applies to the new tab's rows.
    offsets_.enter(*tableView_, tabIndex_);
    // Tapping the tab already shown repeats all these steps, but a non-empty list is not asked
    // again.
    if (shownList().empty()) queryList(0);
}

void QVInvestController::onPullToUpdateList() { queryList(0); }

void QVInvestController::queryList(std::int64_t requestType) {
    if (!model_) return;
    if (tabIndex_ == 0)
        model_->queryInvestList(requestType);
    else
        model_->queryAttornList(requestType);
}

void QVInvestController::endRefreshing() {
    if (auto header = tableView_->refreshHeader()) header->endRefreshing();
}

void QVInvestController::onInvestListNotice(const base::Notification& note) {
    endRefreshing();
    auto result = std::dynamic_pointer_cast<RequestResult>(note.object);
    if (result && result->result == 0) tableView_->reloadData();
}

// Either list's answer reloads the table for whichever tab is shown at that moment.
void QVInvestController::onAttornListNotice(const base::Notification& note) { onInvestListNotice(note); }

void QVInvestController::onReloadInvestList(const base::Notification&) { onPullToUpdateList(); }

const std::vector<std::int32_t>& QVInvestController::shownList() const {
    // A static empty vector, because the method returns a reference and needs an object that
    // outlives the call.
    static const std::vector<std::int32_t> none;
    if (!model_) return none;
    return tabIndex_ == 0 ? model_->investList() : model_->attornList();
}

bool QVInvestController::shownListHasMore() const {
    if (!model_) return false;
    return tabIndex_ == 0 ? model_->hasMoreInvests() : model_->hasMoreAttorns();
}

std::size_t QVInvestController::numberOfRows(ui::TableView&, std::size_t) {
    // A loading row is added when the list has more pages. For example, 10 ids with more to come
    // give 11 rows, and row 10 is the loading row.
    const std::size_t rows = shownList().size() + (shownListHasMore() ? 1 : 0);
    // The empty view shows only at zero rows; an empty list that still has pages shows just the
    // loading row.
    if (rows < 1)
        showEmptyView();
    else
        hideEmptyView();
    return rows;
}

std::shared_ptr<ui::TableViewCell> QVInvestController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    const auto& ids = shownList();
    // Any row at or past the end of the list is the loading row.
    if (indexPath.row >= ids.size()) {
        auto loading = tableView.dequeueReusableCell(QVLoadingRow::reuseIdentifier);
        // The model asks nothing while the list has no further page.
        queryList(1);
        return loading;
    }
    const std::int32_t id = ids[indexPath.row];
    if (tabIndex_ == 0) {
        auto cell = std::dynamic_pointer_cast<QVInvestTableCell>(
            tableView.dequeueReusableCell(QVInvestTableCell::reuseIdentifier));
        if (cell && model_) cell->setLoanInfo(model_->getLoanInfo(id));
        return cell;
    }
    auto cell =
        std::dynamic_pointer_cast<QVAttornTableCell>(tableView.dequeueReusableCell(QVAttornTableCell::reuseIdentifier));
    if (cell && model_) cell->setDebtInfo(model_->getDebtInfo(id));
    return cell;
}

std::optional<double> QVInvestController::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    // Mirrors cellForRow: the same test picks the loading row's height.
    if (indexPath.row >= shownList().size()) return QVLoadingRow::rowHeight;
    return tabIndex_ == 0 ? QVInvestTableCell::rowHeight : QVAttornTableCell::rowHeight;
}

void QVInvestController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRow(indexPath, false);
    // Both ids are cleared first, so only the id picked now reaches prepareForSegue.
    selectedLoanId_.reset();
    selectedDebtId_.reset();
    const auto& ids = shownList();
    // A tap on the loading row opens nothing.
    if (indexPath.row >= ids.size()) return;
    const std::int32_t id = ids[indexPath.row];
    auto self = sharedSelf();
    if (tabIndex_ == 0) {
        selectedLoanId_ = id;
        BRQStatistics::sendEvent(4, 105, 6, nlohmann::json{{"loanId", id}});
        performSegue(segueShowInvestDetail, self);
    } else {
        selectedDebtId_ = id;
        // The debt tab reports its id under "loanId" too.
        BRQStatistics::sendEvent(4, 106, 7, nlohmann::json{{"loanId", id}});
        performSegue(segueShowAttornDetail, self);
    }
}

void QVInvestController::prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr&) {
    const auto& destination = segue.destinationViewController();
    // The destination is told apart by the interface it implements, and it gets an id only if that
    // id is set.
    if (auto loan = std::dynamic_pointer_cast<IQVLoanScreen>(destination)) {
        if (selectedLoanId_) loan->setLoanId(*selectedLoanId_);
    } else if (auto debt = std::dynamic_pointer_cast<IQVDebtScreen>(destination)) {
        if (selectedDebtId_) debt->setDebtId(*selectedDebtId_);
    } else {
        QVLog::warning("Unexpected segue: %s", segue.identifier().c_str());
    }
}

void QVInvestController::showEmptyView() {
    if (!emptyView()) return;
    const ui::Rect frame = view()->frame();
    // The empty view covers the table's area, starting at the table's top and 158 points shorter
    // than the root view.
    emptyViewSlot().show(*tableView_, {0, tableView_->frame().origin.y, frame.size.width, frame.size.height - 158});
}
