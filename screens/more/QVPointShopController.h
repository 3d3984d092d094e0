#pragma once

#include "core/foundation/QVOwnRequests.h"
#include "platform/ui/CollectionViewController.h"
#include "platform/ui/EmptyViewSlot.h"

#include <memory>

namespace base {
struct Notification;
}
namespace ui {
class Button;
}
class QVUserModel;

// The points shop: the goods that points buy, two a row and paged, and the
// exchange of points for an item after the user confirms. Leaving the shop
// asks the points summary and the first page of the history again, so the
// points screen below shows the points after an exchange.
class QVPointShopController : public ui::CollectionViewController {
public:
    QVPointShopController();
    ~QVPointShopController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void onPullToUpdateList();
    void onProductNotice(const base::Notification& notification);
    void onProductExchange(const base::Notification& notification);
    // The exchange button of an item: asks for confirmation, then exchanges
    // the goods whose id is the button's tag.
    void exchangeProduct(ui::Button& button);

    void showEmptyView();
    void hideEmptyView();
    const ui::EmptyViewSlot& emptyViewSlot() const { return emptySlot_; }

    std::size_t numberOfItems(ui::CollectionView& view, std::size_t section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath indexPath) override;

private:
    void prepareUI();

    std::shared_ptr<QVUserModel> userModel_;
    QVOwnRequests exchanges_; // the exchanges asked here
    ui::EmptyViewSlot emptySlot_;
};
