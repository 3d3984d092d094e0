/*
 * One list screen serves either the help centre or the notices, chosen by noticeType_. entries,
 * hasMore and query each pick the matching list, flag or request of the config model. Pull to
 * refresh asks for the first page. While more pages exist, an extra last row is shown, and drawing
 * it asks for the next page. Replies of either kind end the refresh spinner and reload the table
 * on success. Choosing an entry pushes a web page with its title and HTML content.
 */
#include "screens/more/QVNoticeController.h"

#include "screens/more/QVNoticeCell.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVWebViewController.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/models/config/QVConfigModel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"

namespace {

// The bars and the tab bar above and below the list.
constexpr double kNoticeEmptyHeightLess = 44 + 50 + 64;

} // namespace

QVNoticeController::QVNoticeController() = default;

// Observers are added in viewDidLoad and kept until destruction, so replies are handled even while
// another screen covers this one.
QVNoticeController::~QVNoticeController() { QVNotificationHelper::removeObserver(this); }

void QVNoticeController::viewDidLoad() {
    QVBaseTableController::viewDidLoad();
    if (auto app = QVAppDelegate::getInstance()) configModel_ = app->getConfigModel();
    auto self = std::static_pointer_cast<QVNoticeController>(sharedSelf());
    std::weak_ptr<QVNoticeController> weak = self;
    // The refresh header holds only a weak pointer to the screen.
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto screen = weak.lock()) screen->onPullToUpdateList();
    });
    header->setAutomaticallyChangesAlpha(true);
    tableView()->setRefreshHeader(header);
    QVNotificationHelper::addObserver(self, &QVNoticeController::onNoticeLise, QVNotificationName::more_help_center);
    // Both lists' replies go to the same handler, so a reply for either list reloads this table.
    QVNotificationHelper::addObserver(self, &QVNoticeController::onNoticeLise, QVNotificationName::more_notice);
}

bool QVNoticeController::isHelpCenter() const { return noticeType_ == QVConfigModel::kTypeHelpCenter; }

std::vector<std::shared_ptr<NoticeInfo>> QVNoticeController::entries() const {
    if (!configModel_) return {};
    // A list the model does not hold yet reads as empty.
    return (isHelpCenter() ? configModel_->centerList() : configModel_->noticeList()).value_or(QVConfigModel::Notices{});
}

bool QVNoticeController::hasMore() const {
    if (!configModel_) return false;
    return isHelpCenter() ? configModel_->hasMoreCenterList() : configModel_->hasMoreNoticeList();
}

void QVNoticeController::query(bool more) {
    if (!configModel_) return;
    if (isHelpCenter()) configModel_->queryHelpCenter(more);
    else configModel_->queryNotice(more);
}

void QVNoticeController::onPullToUpdateList() { query(false); }

void QVNoticeController::onNoticeLise(const base::Notification& notification) {
    auto table = tableView();
    // The spinner stops on every reply, whether it succeeded or failed.
    if (auto header = table->refreshHeader()) header->endRefreshing();
    if (succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object))) table->reloadData();
}

std::size_t QVNoticeController::numberOfRows(ui::TableView&, std::size_t) {
    // For example, 20 entries with more pages give 21 rows; no entries and no more pages give 0
    // rows and show the empty view.
    const std::size_t rows = entries().size() + (hasMore() ? 1 : 0);
    if (rows < 1) showEmptyView();
    else hideEmptyView();
    return rows;
}

std::shared_ptr<ui::TableViewCell> QVNoticeController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = QVNoticeCell::cellWithTableView(tableView);
    const auto list = entries();
    // entries() returns a fresh copy on every call, so each method reads its own snapshot.
    if (indexPath.row < list.size()) {
        cell->showNotice(list[indexPath.row].get(), !isHelpCenter());
    } else {
        // The extra last row: the next page.
        cell->showNotice(nullptr, false);
        // Drawing this row triggers the next page. After the reply reloads the table, the row
        // moves down, or disappears once hasMore turns false.
        query(true);
    }
    return cell;
}

std::optional<double> QVNoticeController::heightForRow(ui::TableView&, ui::IndexPath) { return QVNoticeCell::rowHeight; }

void QVNoticeController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    QVBaseTableController::didSelectRow(tableView, indexPath);
    const auto list = entries();
    // Tapping the next-page row or a missing entry does nothing beyond the base handling.
    if (indexPath.row >= list.size() || !list[indexPath.row]) return;
    auto web = QVWebViewController::load();
    auto nav = navigationController();
    // Nothing is pushed if the web page cannot be loaded or the screen has no navigation
    // controller.
    if (!web || !nav) return;
    web->setTitle(list[indexPath.row]->title);
    web->setHtmlContent(list[indexPath.row]->content);
    nav->pushViewController(web, true);
}

void QVNoticeController::showEmptyView() {
    QVBaseTableController::showEmptyView();
    if (!emptyView()) return;
    const ui::Rect f = view()->frame();
    // The empty view starts at the table's top, and its height is the view's height less 158. For
    // a 667-high view, that is 509.
    emptyViewSlot().show(*view(), {{0, tableView()->frame().origin.y}, {f.size.width, f.size.height - kNoticeEmptyHeightLess}});
}
