#pragma once

#include "shell/QVBaseTableController.h"

#include "core/models/records/BannerInfo.h"
#include "platform/base/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <optional>

class QVHomeHeaderView;
class QVInvestModel;

// The home page: the banner carousel with the recommended strip as the
// table's header and the recommended products below. It asks both lists at
// start, on a pull and after a payment, asks them again when the network
// comes back with either list empty, asks the version check on Wi-Fi and
// offers the update when the check answers.
class QVHomeController : public QVBaseTableController {
public:
    QVHomeController();
    ~QVHomeController() override;

    const std::shared_ptr<QVHomeHeaderView>& tableHeaderView() const { return tableHeaderView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void onPullToUpdateList();
    void onNetworkStatusChanged(const base::Notification& note);
    void onBannerListUpdated(const base::Notification& note);
    void onRecommendedListResult(const base::Notification& note);
    void onVersionUpdate(const base::Notification& note);
    void onInvestListReload(const base::Notification& note);

    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    void fitHeight();
    void openBanner(std::int64_t index, const std::shared_ptr<BannerInfo>& banner);

    std::shared_ptr<QVInvestModel> model_;
    std::shared_ptr<QVHomeHeaderView> tableHeaderView_;
};
