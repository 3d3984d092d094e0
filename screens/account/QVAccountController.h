#pragma once

#include "core/foundation/QVOwnRequests.h"
#include "shell/QVBaseTableController.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/AttributedString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
class StoryboardSegue;
} // namespace ui
class QVUserModel;

// The account tab: the user's four asset figures with the eye that masks
// them, the strip that tells an unauthenticated user (or one under review)
// about real-name authentication, and a static table that leads to the
// user's own lists, red envelopes, points, invitation, recharge and
// withdrawal. Recharge and withdrawal open only once the authentication is
// done or under review. The figures are the user model's cached ones; a
// pull asks the account again.
class QVAccountController : public QVBaseTableController {
public:
    // A row is known by section * 10 + row.
    enum Row : std::int64_t {
        investRow = 0, debtRow = 1, fundsFlowRow = 2,
        envelopeRow = 10, scoreRow = 11, inviteRow = 12,
        chargeRow = 20, cashRow = 21,
    };
    static constexpr const char* maskText = "****";
    static constexpr double topHintHeight = 25;

    QVAccountController();
    ~QVAccountController() override;

    const std::shared_ptr<ui::Label>& totalAsset() const { return totalAsset_; }
    const std::shared_ptr<ui::Label>& balance() const { return balance_; }
    const std::shared_ptr<ui::Label>& tobeReceived() const { return tobeReceived_; }
    const std::shared_ptr<ui::Label>& froze() const { return froze_; }
    const std::shared_ptr<ui::Button>& accountEye() const { return accountEye_; }
    const std::shared_ptr<ui::View>& topHintView() const { return topHintView_; }
    const std::shared_ptr<ui::Label>& topViewContentLabel() const { return topViewContentLabel_; }
    // The title label of a row by its index (null for an unknown index).
    std::shared_ptr<ui::Label> rowTitle(std::int64_t index) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr& sender) override;

    void onRefreshAccountInfo();
    void showTotalAsset();
    void onModifyAccountBalance();
    void onAccountInfoNotification(const base::Notification& notification);
    void userAuthentication();
    // The figures go back to the empty ones and the strip hides.
    void onUserLogout(const base::Notification& notification);
    void onUserLogin(const base::Notification& notification);

    std::size_t numberOfSections(ui::TableView& tableView) override;
    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

    // The text with the system font of 15 points on its last `count`
    // characters (the whole text when it is shorter).
    static ui::AttributedString attributedString(std::string_view text, std::size_t count);

private:
    struct RowInfo {
        std::int64_t index;
        const char* titleKey;
        std::int32_t control; // statistics control
        const char* segue;
    };
    static const std::array<RowInfo, 8>& rows();
    static const RowInfo* rowInfo(std::int64_t index);

    void prepareUI();
    void makeHeader();
    void makeTopHint();
    void refreshData();
    void refreshAmount();
    void accountEyeSelected();
    // The eye as the logged-in user left it, and the figures to match.
    void restoreEye();
    void handleUserAuthenticate(std::int32_t status);
    void handleAuthenticateAlert(const std::string& message);
    void openChargeOrCash(const RowInfo& row, const char* alertKey);

    std::shared_ptr<QVUserModel> userModel_;
    QVOwnRequests refreshes_; // the accounts asked by the pull
    std::shared_ptr<ui::Label> totalAsset_, balance_, tobeReceived_, froze_;
    std::shared_ptr<ui::Button> accountEye_;
    std::shared_ptr<ui::View> topHintView_;
    std::shared_ptr<ui::Label> topViewContentLabel_;
    std::array<std::shared_ptr<ui::TableViewCell>, 8> cells_;
    std::array<std::shared_ptr<ui::Label>, 8> titles_;
};
