#pragma once

#include "core/foundation/QVOwnRequests.h"
#include "shell/QVBaseViewController.h"

#include <memory>

namespace base {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui
class QVUserModel;

// The invitation of friends: how many friends the user has invited and the
// reward earned, and the button that shares the user's invitation link
// through the share panel. A tap on the friend count opens the friend list.
// The figures are asked once when the screen loads; the replies are handled
// only while the screen is shown (the friend list handles its own).
class QVMyInviteController : public QVBaseViewController {
public:
    // The storyboard link from this screen to the friend list.
    static constexpr const char* friendListSegue = "friendlist";
    // The share panel's id of an invitation, and its share type.
    static constexpr const char* shareId = "invite";
    static constexpr std::int32_t shareType = 0;

    QVMyInviteController();
    ~QVMyInviteController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void refreshData();
    void onInviteFriends(const base::Notification& notification);
    // The invite button.
    void onInviteFriend();
    void onInviteCode(const base::Notification& notification);
    void share();
    // The tap on the friend count.
    void queryInviteFriendList();

    const std::shared_ptr<ui::ImageView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<ui::View>& friendCountView() const { return friendCountView_; }
    const std::shared_ptr<ui::Label>& friendCountLabel() const { return friendCountLabel_; }
    const std::shared_ptr<ui::Label>& friendCount() const { return friendCount_; }
    const std::shared_ptr<ui::Label>& inviteRewardLab() const { return inviteRewardLab_; }
    const std::shared_ptr<ui::Label>& reward() const { return reward_; }
    const std::shared_ptr<ui::Button>& inviteButton() const { return inviteButton_; }

private:
    bool sharing_ = false; // the invitation asked here is on its way
    void prepareUI();
    void layout(ui::Size size);

    std::shared_ptr<QVUserModel> userModel_;
    QVOwnRequests asked_; // the friend lists asked here
    std::shared_ptr<ui::ImageView> bannerView_;
    std::shared_ptr<ui::View> figuresView_;
    std::shared_ptr<ui::View> friendCountView_;
    std::shared_ptr<ui::Label> friendCountLabel_;
    std::shared_ptr<ui::Label> friendCount_;
    std::shared_ptr<ui::View> rewardView_;
    std::shared_ptr<ui::Label> inviteRewardLab_;
    std::shared_ptr<ui::Label> reward_;
    std::shared_ptr<ui::View> divider_;
    std::shared_ptr<ui::Button> inviteButton_;
};
