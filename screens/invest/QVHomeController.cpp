/*
 * Runs the home tab. viewDidLoad builds the banner header, registers for five notifications and
 * asks the banner and recommended lists from the shared invest model. Each list answer arrives as
 * a notification: banners go to the header view, and a successful recommended answer reloads the
 * table, whose rows are the model's recommended loan ids. A row tap pushes the loan detail with
 * the row's id, and a banner tap pushes a web page for the banner's link. The observers are added
 * in viewDidLoad and removed in the destructor, and both the header's tap block and the
 * pull-to-refresh block hold the controller only weakly.
 */
#include "screens/invest/QVHomeController.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/models/config/QVConfigModel.h"
#include "core/models/invest/QVInvestModel.h"
#include "platform/base/Number.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/SystemLog.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "screens/invest/IQVLoanScreen.h"
#include "screens/invest/QVHomeHeaderView.h"
#include "screens/invest/QVRecommendCell.h"
#include "shell/QVWebAddress.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVNavigationController.h"
#include "shell/QVStoryboardLoader.h"
#include "shell/QVVersionUtils.h"
#include "shell/QVWebViewController.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

constexpr double kTabBarHeight = 49;

} // namespace

QVHomeController::QVHomeController() {
    // Laid out above the tab bar, never under it: the view is as high as
    // the navigation controller's view less the tab bar.
    setEdgesForExtendedLayout(ui::rectEdgeNone);
}

// Removes every observer registered for this controller, so no notification reaches it after
// destruction.
QVHomeController::~QVHomeController() { QVNotificationHelper::removeObserver(this); }

void QVHomeController::viewDidLoad() {
    QVBaseTableController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white(0.96875));
    const double width = view()->bounds().size.width;
    // The header's height is derived from the view's width. For example, a width of 375 gives 375
    // * 590 / 1080 + 20, about 224.9.
    tableHeaderView_ = QVHomeHeaderView::create({0, 0, width, QVHomeHeaderView::heightForWidth(width)});
    // Weak, because the header view is owned by the controller; a strong capture would keep both
    // alive.
    std::weak_ptr<QVHomeController> weak = std::static_pointer_cast<QVHomeController>(sharedSelf());
    tableHeaderView_->setBlock([weak](std::int64_t index, const std::shared_ptr<BannerInfo>& banner) {
        if (auto self = weak.lock()) self->openBanner(index, banner);
    });
    tableView()->setTableHeaderView(tableHeaderView_);

    // Without an app delegate, model_ stays null, and every method below then shows no rows and
    // asks nothing.
    if (auto app = QVAppDelegate::getInstance()) model_ = app->getInvestModel();

    auto self = std::static_pointer_cast<QVHomeController>(sharedSelf());
    QVNotificationHelper::addObserver(self, &QVHomeController::onNetworkStatusChanged,
                                      QVNotificationName::network_status_changed);
    QVNotificationHelper::addObserver(self, &QVHomeController::onBannerListUpdated,
                                      QVNotificationName::banner_list_updated);
    QVNotificationHelper::addObserver(self, &QVHomeController::onRecommendedListResult,
                                      QVNotificationName::recommended_list_result);
    QVNotificationHelper::addObserver(self, &QVHomeController::onVersionUpdate, QVNotificationName::check_version);
    QVNotificationHelper::addObserver(self, &QVHomeController::onInvestListReload,
                                      QVNotificationName::invest__list_reload);

    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto self = weak.lock()) self->onPullToUpdateList();
    });
    header->setAutomaticallyChangesAlpha(true);
    tableView()->setRefreshHeader(header);

    // The first request happens here, once the observers are in place, so its answers are not
    // missed.
    onPullToUpdateList();
}

void QVHomeController::fitHeight() {
    auto app = QVAppDelegate::getInstance();
    auto nav = app ? app->getNavigationController() : nullptr;
    if (!nav) return;
    ui::Rect frame = view()->frame();
    // For example, a 667-point navigation view leaves a home view 618 points high.
    frame.size.height = nav->view()->frame().size.height - kTabBarHeight;
    view()->setFrame(frame);
}

void QVHomeController::viewWillAppear(bool animated) {
    QVBaseTableController::viewWillAppear(animated);
    auto app = QVAppDelegate::getInstance();
    if (auto nav = app ? app->getNavigationController() : nullptr) {
        auto tabs = tabBarController();
        // selectedIndex() == 0u is true only when an index is set and it is 0, so the bar hides
        // with animation only when the home tab is the selected one.
        nav->setNavigationBarHidden(true, tabs && tabs->selectedIndex() == 0u);
    }
    fitHeight();
}

void QVHomeController::viewWillDisappear(bool animated) {
    QVBaseTableController::viewWillDisappear(animated);
    auto app = QVAppDelegate::getInstance();
    if (auto nav = app ? app->getNavigationController() : nullptr) {
        auto tabs = tabBarController();
        // The bar reappears with animation only when another tab is selected; with no selected
        // index it reappears at once.
        nav->setNavigationBarHidden(false, tabs && tabs->selectedIndex() && *tabs->selectedIndex() != 0u);
    }
    fitHeight();
}

void QVHomeController::didReceiveMemoryWarning() {
    QVBaseTableController::didReceiveMemoryWarning();
    QVLog::warning("didReceiveMemoryWarning");
}

void QVHomeController::onPullToUpdateList() {
    if (!model_) return;
    model_->queryBannerList();
    model_->queryRecommendedList();
}

void QVHomeController::onNetworkStatusChanged(const base::Notification& note) {
    // Only a base::Number payload counts; any other object, or a missing model, is ignored.
    auto status = std::dynamic_pointer_cast<base::Number>(note.object);
    if (!status || !model_) return;
    // Only a list that is still empty is asked again, so a network change does not refetch data
    // already shown.
    if (model_->bannerList().empty()) model_->queryBannerList();
    if (model_->recommenedList().empty()) model_->queryRecommendedList();
    // The version check is asked only for status 2.
    if (status->intValue() == 2) {
        if (auto app = QVAppDelegate::getInstance(); app && app->getConfigModel()) app->getConfigModel()->checkVersion();
    }
}

void QVHomeController::onBannerListUpdated(const base::Notification&) {
    if (model_) tableHeaderView_->setBannerList(model_->bannerList());
}

void QVHomeController::onRecommendedListResult(const base::Notification& note) {
    // The spinner stops whether or not the request succeeded; on a failure the old rows stay on
    // screen.
    if (auto header = tableView()->refreshHeader()) header->endRefreshing();
    auto result = std::dynamic_pointer_cast<RequestResult>(note.object);
    if (result && result->result == 0) tableView()->reloadData();
}

void QVHomeController::onVersionUpdate(const base::Notification&) {
    // Whatever the check's result: the offer decides by the update flag.
    auto app = QVAppDelegate::getInstance();
    auto config = app ? app->getConfigModel() : nullptr;
    QVVersionUtils::updateVersion(config ? config->versionUpdate() : nullptr);
}

void QVHomeController::onInvestListReload(const base::Notification&) { onPullToUpdateList(); }

std::size_t QVHomeController::numberOfRows(ui::TableView&, std::size_t) {
    return model_ ? model_->recommenedList().size() : 0;
}

std::shared_ptr<ui::TableViewCell> QVHomeController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = QVRecommendCell::cellWithTableView(tableView);
    // The index is checked again because the list may have shrunk since the row count was taken;
    // an out-of-range row gets an empty cell.
    if (model_ && indexPath.row < model_->recommenedList().size())
        cell->setLoanInfo(model_->getLoanInfo(model_->recommenedList()[indexPath.row]));
    return cell;
}

std::optional<double> QVHomeController::heightForRow(ui::TableView&, ui::IndexPath) {
    return QVRecommendCell::rowHeight;
}

void QVHomeController::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    QVBaseTableController::didSelectRow(tableView, indexPath);
    // The loan id is read before any screen is built, so a stale row opens nothing.
    if (!model_ || indexPath.row >= model_->recommenedList().size()) return;
    const std::int32_t loanId = model_->recommenedList()[indexPath.row];
    auto detail = QVStoryboardLoader::loadViewController(QVStoryboardLoader::investDetail);
    auto nav = navigationController();
    if (!detail || !nav) return;
    // The detail is pushed even if it does not take a loan id.
    if (auto typed = std::dynamic_pointer_cast<IQVLoanScreen>(detail)) typed->setLoanId(loanId);
    nav->pushViewController(detail, true);
    BRQStatistics::sendEvent(4, 104, 1, nlohmann::json{{"loanId", loanId}});
}

void QVHomeController::openBanner(std::int64_t index, const std::shared_ptr<BannerInfo>& banner) {
    if (!banner) return;
    char line[1024];
    // snprintf cuts the logged line at 1023 characters, so long URLs appear truncated in the log.
    std::snprintf(line, sizeof line, "%ld, %s, %s", static_cast<long>(index), banner->bannerUrl.c_str(),
                  banner->link.c_str());
    ui::SystemLog::write(line);
    // A banner with no link is only a picture, and tapping it opens nothing.
    if (banner->link.empty()) return;
    // Only web pages are opened from a banner; any other scheme in the
    // server's link is refused.
    if (!QVWebAddress::isAllowed(banner->link)) {
        QVLog::warning("banner link refused, not a web address");
        return;
    }
    auto nav = navigationController();
    auto web = QVWebViewController::load();
    if (!nav || !web) return;
    web->setUrl(banner->link);
    nav->pushViewController(web, true);
}
