/*
 * Runs the points shop as a collection of goods from the user model, two a row, with one extra
 * item standing for the next page while the model has more. The model comes from the app delegate
 * on load. The first page is asked then and on each pull; later pages are asked when the page item
 * is shown. The product-list notice ends the pull and reloads. An exchange is confirmed in an
 * alert, sent through the model and recorded in exchanges_, and only answers to recorded requests
 * give a toast.
 */
#include "screens/more/QVPointShopController.h"

#include "screens/more/QVPointProductCell.h"

#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/QVOwnRequests.h"
#include "core/foundation/QVTextUtils.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "shell/QVAppDelegate.h"
#include "shell/QVEmptyView.h"
#include "shell/views/QVAlert.h"
#include "shell/views/QVAlertView.h"

namespace {

// Two goods a row, sized from the width of the phone's screen.
ui::CollectionViewFlowLayout shopLayout() {
    // On a 375-wide screen each item is 172.5 by 282.5; two of them inside the 10-point side
    // insets leave 375 - 20 - 345 = 10 points between them.
    const double w = ui::Screen::main().bounds().size.width;
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {w / 2 - 15, w / 2 + 95};
    layout.sectionInset = {10, 10, 0, 10};
    layout.minimumLineSpacing = 10;
    return layout;
}

} // namespace

QVPointShopController::QVPointShopController()
    : ui::CollectionViewController(shopLayout()), emptySlot_(QVEmptyView::slotFactory()) {}

QVPointShopController::~QVPointShopController() { QVNotificationHelper::removeObserver(this); }

void QVPointShopController::viewDidLoad() {
    ui::CollectionViewController::viewDidLoad();
    BRQStatistics::sendEvent(QVStatsActions::PointShopLoaded);
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    prepareUI();
}

void QVPointShopController::prepareUI() {
    setTitle(base::localized("str_title_point_shop"));
    navigationItem().setTitle(base::localized("str_title_point_shop"));
    auto self = std::static_pointer_cast<QVPointShopController>(sharedSelf());
    auto view = collectionView();
    view->setBackgroundColor(QVColorFromHex(0xf8f8f8));
    view->registerCell(QVPointProductCell::reuseIdentifier, [] { return std::make_shared<QVPointProductCell>(); });
    std::weak_ptr<QVPointShopController> weak = self;
    auto header = std::make_shared<ui::RefreshHeader>([weak] {
        if (auto screen = weak.lock()) screen->onPullToUpdateList();
    });
    header->setAutomaticallyChangesAlpha(true);
    view->setRefreshHeader(header);
    // A short list can still be pulled.
    view->setAlwaysBounceVertical(true);
    QVNotificationHelper::addObserver(self, &QVPointShopController::onProductNotice,
                                      QVNotificationName::my_product_list);
    QVNotificationHelper::addObserver(self, &QVPointShopController::onProductExchange,
                                      QVNotificationName::my_product_exchange);
    // false asks the first page; the pull below asks it again rather than the next one.
    if (userModel_) userModel_->queryProductList(false);
}

void QVPointShopController::onPullToUpdateList() {
    if (userModel_) userModel_->queryProductList(false);
}

void QVPointShopController::viewWillDisappear(bool animated) {
    ui::CollectionViewController::viewWillDisappear(animated);
    if (!userModel_) return;
    // Runs on every disappearance, not only after an exchange, so the points screen gets fresh
    // figures whenever the shop goes away.
    userModel_->queryMyPoints();
    userModel_->queryMyPointList(false);
}

void QVPointShopController::onProductNotice(const base::Notification& notification) {
    auto view = collectionView();
    if (auto header = view->refreshHeader()) header->endRefreshing();
    // The pull stops on any answer; a failed answer keeps the goods already shown.
    if (succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object))) view->reloadData();
}

void QVPointShopController::onProductExchange(const base::Notification& notification) {
    // Only the answers to the exchanges asked here.
    if (!exchanges_.take(notification)) return;
    auto result = std::dynamic_pointer_cast<RequestResult>(notification.object);
    // The reply's message is shown whatever the outcome; a missing result or an empty message
    // shows the exchange error hint instead.
    const std::string message = result ? result->message : std::string();
    QVToast::show(QVTextUtils::isEmpty(message) ? base::localized("hint_alert_point_product_exchage_error") : message);
}

void QVPointShopController::exchangeProduct(ui::Button& button) {
    // The tag carries the goods id set by showGoods; the hidden page item's tag is 0.
    const auto goodsId = static_cast<std::int32_t>(button.tag());
    std::weak_ptr<QVPointShopController> weak = std::static_pointer_cast<QVPointShopController>(sharedSelf());
    QVAlert::showWithTitle(
        std::nullopt, base::localized("hint_alert_exchange"),
        [weak, goodsId](QVAlertView& alert, std::int64_t index) {
            // Only index 1, the confirm title listed after cancel, sends the exchange.
            if (index != 1) return;
            if (auto screen = weak.lock(); screen && screen->userModel_)
                screen->exchanges_.sent(screen->userModel_->exchange(goodsId));
            alert.dismissWithClickedButtonIndex(0, true);
        },
        base::localized("str_cancel"), {base::localized("str_confirm")});
}

std::size_t QVPointShopController::numberOfItems(ui::CollectionView&, std::size_t) {
    std::size_t items = 0;
    if (userModel_) items = userModel_->pointShopList().size() + (userModel_->hasMorePointGoods() ? 1 : 0);
    // Counting items also shows or hides the empty view. No goods but more to come still give 1
    // item and hide it; no model gives 0 and shows it.
    if (items < 1) showEmptyView();
    else hideEmptyView();
    return items;
}

std::shared_ptr<ui::CollectionViewCell> QVPointShopController::cellForItem(ui::CollectionView& view,
                                                                          ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<QVPointProductCell>(view.dequeueReusableCell(QVPointProductCell::reuseIdentifier));
    if (!cell) cell = std::make_shared<QVPointProductCell>();
    std::weak_ptr<QVPointShopController> weak = std::static_pointer_cast<QVPointShopController>(sharedSelf());
    // Set on each show, so a reused cell's button always reaches this screen, which it holds only
    // weakly.
    cell->setOnExchange([weak](ui::Button& button) {
        if (auto screen = weak.lock()) screen->exchangeProduct(button);
    });
    if (userModel_ && indexPath.item() < userModel_->pointShopList().size()) {
        cell->showGoods(userModel_->pointShopList()[indexPath.item()].get());
    } else {
        // The extra item stands for the next page: empty, with no exchange
        // button and tag 0, so nothing of an earlier item can be exchanged.
        cell->showGoods(nullptr);
        // Showing the page item is what asks the next page.
        if (userModel_) userModel_->queryProductList(true);
    }
    return cell;
}

void QVPointShopController::showEmptyView() {
    auto root = view();
    if (!root) return;
    const ui::Rect f = root->frame();
    // Covers the root view's size from the collection view's top edge; with no root view nothing
    // is shown.
    emptySlot_.show(*root, {{0, collectionView()->frame().origin.y}, f.size});
}

void QVPointShopController::hideEmptyView() { emptySlot_.hide(); }
