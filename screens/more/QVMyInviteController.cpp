/*
 * Builds the invitation screen's views in code and lays them out on every layout pass from the
 * root view's size. Taps and the invite button are wired through weak references, so the views
 * never keep the controller alive. On load it takes the user model once and asks for the
 * invited-friend list, recording that request in asked_. While the screen is shown it observes the
 * invite_friend and invite_code notifications, and a successful friend reply refreshes both
 * figures from the model's summary. The invite button requests the share text and sets sharing_;
 * only a matching invitation-code reply clears that flag and opens the share panel.
 */
#include "screens/more/QVMyInviteController.h"

#include "shell/QVAppDelegate.h"
#include "shell/QVLayoutView.h"
#include "shell/QVLocalizedFormat.h"
#include "shell/QVWebAddress.h"
#include "shell/share/QVShareManager.h"
#include "shell/views/QVButtonBackground.h"
#include "shell/views/QVLabel.h"

#include "core/foundation/QVLog.h"
#include "core/foundation/QVNotificationHelper.h"
#include "core/foundation/QVNotificationKey.h"
#include "core/foundation/QVNotificationName.h"
#include "core/foundation/RequestResult.h"
#include "core/foundation/stats/BRQStatistics.h"
#include "core/foundation/stats/QVStatsAction.h"
#include "core/foundation/view/QVColor.h"
#include "core/foundation/view/QVToast.h"
#include "core/models/records/InviteCode.h"
#include "core/models/records/InviteInfo.h"
#include "core/models/user/QVUserModel.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <string_view>

namespace {

constexpr double kMargin = 15;
constexpr double kFiguresHeight = 80;
constexpr double kButtonHeight = 44;
// The picture on top is twice as wide as it is high.
constexpr double kBannerRatio = 0.5;

// A centred label of the figures.
std::shared_ptr<ui::Label> figureLabel(double size, std::string_view colour) {
    // The text starts empty; prepareUI sets the captions and refreshData sets the figures.
    std::shared_ptr<ui::Label> label = QVLabel::labelWithText({}, size, colour);
    label->setTextAlignment(ui::TextAlignment::center);
    return label;
}

// One half of the figures: the caption above, the figure below.
std::shared_ptr<ui::View> makeFigure(const std::shared_ptr<ui::Label>& caption, const std::shared_ptr<ui::Label>& figure) {
    auto half = std::make_shared<ui::View>();
    half->addSubview(caption);
    half->addSubview(figure);
    return half;
}

// Inside an 80-high half, the caption spans y 16 to 34 and the figure y 40 to 66, both at the
// half's full width.
void placeFigure(ui::View& half, ui::Label& caption, ui::Label& figure, const ui::Rect& frame) {
    half.setFrame(frame);
    caption.setFrame({0, 16, frame.size.width, 18});
    figure.setFrame({0, 40, frame.size.width, 26});
}

} // namespace

QVMyInviteController::QVMyInviteController() = default;

// The observers went when the screen was last hidden; this only covers a
// screen released while shown.
QVMyInviteController::~QVMyInviteController() { QVNotificationHelper::removeObserver(this); }

// The main screen's bounds serve only as a starting size. The real frames are set in layout, which
// the root calls with its current size on every layout pass.
void QVMyInviteController::loadView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto root = std::make_shared<QVLayoutView>(screen);
    root->setBackgroundColor(QVColorFromHex(0xF7F7F7));

    // Aspect fill covers the whole banner frame and crops the picture wherever its ratio differs
    // from the frame's.
    bannerView_ = std::make_shared<ui::ImageView>(ui::Image::named("invite_banner"));
    bannerView_->setContentMode(ui::ContentMode::scaleAspectFill);

    figuresView_ = std::make_shared<ui::View>();
    figuresView_->setBackgroundColor(ui::Color::whiteColor());
    friendCountLabel_ = figureLabel(14, "#777777");
    friendCount_ = figureLabel(22, "#FC646A");
    friendCountView_ = makeFigure(friendCountLabel_, friendCount_);
    inviteRewardLab_ = figureLabel(14, "#777777");
    reward_ = figureLabel(22, "#FC646A");
    rewardView_ = makeFigure(inviteRewardLab_, reward_);
    divider_ = std::make_shared<ui::View>();
    divider_->setBackgroundColor(QVColorFromHex(0xE3E3E3));
    // The divider is added last, so it draws above the reward half, whose frame starts at the same
    // x.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{friendCountView_, rewardView_, divider_})
        figuresView_->addSubview(view);

    inviteButton_ = std::make_shared<ui::Button>();
    inviteButton_->setBackgroundImage(QVButtonBackground::named("Button-red"), ui::controlStateNormal);
    inviteButton_->setTitleColor(ui::Color::whiteColor(), ui::controlStateNormal);

    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{bannerView_, figuresView_, inviteButton_})
        root->addSubview(view);
    std::weak_ptr<QVMyInviteController> weak = std::static_pointer_cast<QVMyInviteController>(sharedSelf());
    // The callback holds only a weak pointer to the controller, so the root view it lives in does
    // not keep the controller alive.
    root->setOnLayout([weak](ui::Size size) {
        if (auto self = weak.lock()) self->layout(size);
    });
    setView(root);
}

// For a width of 375: the banner is 187.5 high, the figures strip runs from y 197.5 to 277.5, and
// the divider sits at x 187.5 from y 15 with height 50. The button is at y 307.5, 345 wide and 44
// high. The button reads the strip's frame, so the strip must be placed first.
void QVMyInviteController::layout(ui::Size size) {
    const double w = size.width;
    const double bannerHeight = w * kBannerRatio;
    bannerView_->setFrame({0, 0, w, bannerHeight});
    figuresView_->setFrame({0, bannerHeight + 10, w, kFiguresHeight});
    placeFigure(*friendCountView_, *friendCountLabel_, *friendCount_, {0, 0, w / 2, kFiguresHeight});
    placeFigure(*rewardView_, *inviteRewardLab_, *reward_, {w / 2, 0, w / 2, kFiguresHeight});
    divider_->setFrame({w / 2, 15, 1, kFiguresHeight - 30});
    inviteButton_->setFrame({kMargin, figuresView_->frame().maxY() + 30, w - 2 * kMargin, kButtonHeight});
}

void QVMyInviteController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // prepareUI fills and wires the views that loadView built.
    prepareUI();
}

void QVMyInviteController::prepareUI() {
    setTitle(base::localized("str_title_invite_friend"));
    navigationItem().setTitle(base::localized("str_title_invite_friend"));
    friendCountLabel_->setText(base::localized("str_invite_friends_count"));
    std::weak_ptr<QVMyInviteController> weak = std::static_pointer_cast<QVMyInviteController>(sharedSelf());
    friendCountView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->queryInviteFriendList();
    }));
    inviteRewardLab_->setText(base::localized("str_invite_reward"));
    inviteButton_->setTitle(base::localized("str_invite"), ui::controlStateNormal);
    // Like the tap on the friend count, the button action captures only a weak pointer.
    inviteButton_->addAction(ui::controlEventTouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->onInviteFriend();
    });
    // Without an app delegate or user model, userModel_ stays empty: the figures then show 0 and
    // the invite button does nothing.
    if (auto app = QVAppDelegate::getInstance()) userModel_ = app->getUserModel();
    // The list is requested once per load. asked_ keeps the request so that onInviteFriends can
    // tell this screen's replies from others.
    if (userModel_) asked_.sent(userModel_->queryInvitedFriendList());
}

void QVMyInviteController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    auto self = std::static_pointer_cast<QVMyInviteController>(sharedSelf());
    // Observers are added on every appearance and removed on every disappearance. A reply that
    // arrives while the screen is hidden is not handled here, but refreshData below shows whatever
    // the model holds by then.
    QVNotificationHelper::addObserver(self, &QVMyInviteController::onInviteFriends, QVNotificationName::invite_friend);
    QVNotificationHelper::addObserver(self, &QVMyInviteController::onInviteCode, QVNotificationName::invite_code);
    refreshData();
}

void QVMyInviteController::viewWillDisappear(bool animated) {
    QVBaseViewController::viewWillDisappear(animated);
    QVNotificationHelper::removeObserver(this);
}

// Before the first reply there is no summary: both figures count as 0.
void QVMyInviteController::refreshData() {
    const auto info = userModel_ ? userModel_->inviteFriendsInfo() : nullptr;
    // For example, an inviteCount of 3 is formatted through fmt_people_count with the number 3.
    friendCount_->setText(QVLocalizedFormat::localized("fmt_people_count", info ? info->inviteCount : 0));
    reward_->setText(QVLocalizedFormat::localized("fmt_reward_amount", info ? info->inviteReward : 0.0));
}

// The friends are shown whoever asked them; a failure is told only for a
// list asked here.
void QVMyInviteController::onInviteFriends(const base::Notification& notification) {
    // own is true only for a reply to a list recorded in asked_. A success from any requester,
    // such as the friend list screen, still refreshes the figures.
    const bool own = asked_.take(notification);
    if (succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object))) refreshData();
    else if (own) QVToast::show(base::localized("hint_alert_invitefriends_error"));
}

void QVMyInviteController::onInviteFriend() {
    // The statistics event is sent even when there is no user model to ask.
    BRQStatistics::sendEvent(QVStatsActions::MyInviteInvite);
    // Each press asks the share text again.
    if (!userModel_) return;
    // If the button is pressed twice before a reply, the first matching reply clears the flag and
    // opens the panel, and the second reply is dropped.
    sharing_ = true;
    userModel_->queryShareInviteCode();
}

// Only the invitation this screen asked for opens the share panel.
void QVMyInviteController::onInviteCode(const base::Notification& notification) {
    // A reply without the type key reads as -1. Other invite_code replies, and any reply when
    // nothing was asked here, are ignored.
    if (!sharing_ || base::valueFor(notification.userInfo, QVNotificationKey::invite_code_type).toInt(-1) !=
                         QVUserModel::kInvitationCode)
        return;
    // The flag is cleared before the result is checked, so a failed reply also ends the wait and
    // the next attempt needs another press.
    sharing_ = false;
    if (succeeded(std::dynamic_pointer_cast<RequestResult>(notification.object))) share();
    else QVToast::show(base::localized("hint_share_error"));
}

// The link goes to the social apps and to the browser, so only a web
// address is shared; a reply without a share text, or with a link of
// another scheme, is told as a failed one.
void QVMyInviteController::share() {
    const auto code = userModel_ ? userModel_->inviteCode() : nullptr;
    if (!code || !QVWebAddress::isAllowed(code->codeLink)) {
        QVLog::error("Invitation share text unusable");
        QVToast::show(base::localized("hint_share_error"));
        return;
    }
    // The link, title, description and share address come directly from the model's invite code.
    // shareId and shareType mark the share as an invitation.
    QVShareManager::sharedManager()->qv_setShareUrl(code->codeLink, code->title, code->desc, code->shareUrl, shareId,
                                                    shareType);
}

// The friend list asks for the friends when none are held yet.
void QVMyInviteController::queryInviteFriendList() { performSegue(friendListSegue, sharedSelf()); }
