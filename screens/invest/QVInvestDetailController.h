#pragma once

#include "core/models/records/LoanDetail.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextField.h"
#include "screens/invest/IQVLoanScreen.h"
#include "shell/QVBaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "shell/views/QVListOffsets.h"

class QVInvestModel;
class QVProgressBar;
class QVUserModel;
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
} // namespace ui

// The screen of one loan: its figures (rate and bonus, open amount, raised
// share, countdown, novice mark, red-envelope label), the amount field with
// the invest button, and three segments (project details, instruction
// texts, investment records). The typed amount is checked here; a passing
// amount goes on to the investment confirmation. The loan is never copied:
// every figure is read from the investment model's cached record.
class QVInvestDetailController : public QVBaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextFieldDelegate,
                                 public IQVLoanScreen {
public:
    static constexpr const char* segueInvestConfirm = "sugue_invest_confirm";
    static constexpr const char* segueShowProjectInstruction = "segue_show_project_instruction";
    // The scene of the instruction screen in storyboard "invest".
    static constexpr const char* instructionScene = "project_instruction";

    QVInvestDetailController();
    ~QVInvestDetailController() override;

    void setLoanId(std::int32_t loanId) override { loanId_ = loanId; }
    void setPushFrom(std::int64_t pushFrom) override { pushFrom_ = pushFrom; }
    std::int32_t loanId() const { return loanId_; }
    std::int64_t pushFrom() const { return pushFrom_; }
    std::int64_t segmentType() const { return segmentType_; }
    std::int64_t selectedProjectInstructionType() const { return selectedProjectInstructionType_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void prepareForSegue(ui::StoryboardSegue& segue, const base::ObjectPtr& sender) override;

    void updateLoanInfo(const std::shared_ptr<LoanDetail>& detail);
    void countdown(double deadline);
    void onCountdownTimeout();
    void updateInvestButtonStatus(std::int32_t status);
    void investConfirm();
    void handleErrorMessage(std::int64_t code);
    void jumpToLoginWithMessage(const std::string& message);
    void jumpToAuthentication();
    std::string redEnvelopeImageName() const;
    void share();
    // Shows the segment of the tapped button, each segment at its own place.
    void setSelectButton(std::int64_t segment, ui::Button& button);
    void dismissHintView();

    void onProjectDetailButtonClicked(ui::Button& sender);
    void onProjectInstructionButtonClicked(ui::Button& sender);
    void onInvestRecordButtonClicked(ui::Button& sender);
    void onInvestButtonClicked(ui::Button& sender);
    void onShareButtonitemPressed();

    void onInvestDetailNotice(const base::Notification& note);
    void onProjectInfoNotice(const base::Notification& note);
    void onInvestRecordListNotice(const base::Notification& note);
    void onShareInvestNotice(const base::Notification& note);
    void keyboardWillShow(const base::Notification& note);
    void onKeyboardHidden(const base::Notification& note);

    // Table
    std::size_t numberOfRows(ui::TableView& tableView, std::size_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    // Amount field
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    // What the person sees.
    const std::shared_ptr<ui::Label>& lbInterest() const { return lbInterest_; }
    const std::shared_ptr<ui::Label>& lbRatio() const { return lbRatio_; }
    const std::shared_ptr<ui::Label>& lbCanInvestAmount() const { return lbCanInvestAmount_; }
    const std::shared_ptr<QVProgressBar>& pbProgress() const { return pbProgress_; }
    const std::shared_ptr<ui::Label>& lbProgress() const { return lbProgress_; }
    const std::shared_ptr<ui::Label>& lbTipCountdown() const { return lbTipCountdown_; }
    const std::shared_ptr<ui::Label>& lbCountdown() const { return lbCountdown_; }
    const std::shared_ptr<ui::ImageView>& ivNovice() const { return ivNovice_; }
    const std::shared_ptr<ui::Label>& redEnvelopeLable() const { return redEnvelopeLable_; }
    const std::shared_ptr<ui::Button>& btnProjectDetail() const { return btnProjectDetail_; }
    const std::shared_ptr<ui::Button>& btnProjectInstruction() const { return btnProjectInstruction_; }
    const std::shared_ptr<ui::Button>& btnInvestRecords() const { return btnInvestRecords_; }
    const std::shared_ptr<ui::View>& tabSelector() const { return tabSelector_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& btnInvest() const { return btnInvest_; }
    const std::shared_ptr<ui::TextField>& tfInvestAmount() const { return tfInvestAmount_; }
    const std::shared_ptr<ui::View>& hintView() const { return hintView_; }
    const std::shared_ptr<ui::Label>& startAmount() const { return startAmount_; }

private:
    // Places the screen's parts in a view of that size.
    void layout(ui::Size size, const std::shared_ptr<ui::View>& header, const std::shared_ptr<ui::Label>& rateCaption);
    std::shared_ptr<LoanDetail> shownLoan() const;
    // The loan held, when it is a detail; null while only a listed record
    // is held.
    std::shared_ptr<LoanDetail> detailedLoan() const;
    void takeCachedLoan();
    void endWaitForDetail();
    void endEditing();
    // The whole-yuan value of a text that passed the whole-number check,
    // saturated far beyond any amount the check lets through.
    static std::int64_t amountOf(const std::string& text);

    std::int32_t loanId_ = 0;
    std::int64_t pushFrom_ = 0;
    std::shared_ptr<QVInvestModel> model_;
    mutable std::shared_ptr<LoanDetail> loan_; // the loan shown, once read
    std::shared_ptr<QVUserModel> userModel_;
    std::int64_t segmentType_ = 0;
    std::vector<std::int64_t> projectDetailFields_;
    std::vector<std::int64_t> projectInstructionFields_;
    std::int64_t selectedProjectInstructionType_ = 0;
    bool isShouldShowKeyBoard_ = false;
    bool sharing_ = false; // a share text asked here is on its way
    // The detail asked by the invest button, which waits for it (0: none).
    std::uint64_t detailWait_ = 0;
    // The amount that passed the check, handed to the confirmation.
    std::int64_t checkedAmount_ = 0;
    // The one pending tick of the countdown.
    std::optional<base::RunLoop::TaskId> countdownTick_;
    double keyboardShift_ = 0;

    std::shared_ptr<ui::Label> lbInterest_;
    std::shared_ptr<ui::Label> lbRatio_;
    std::shared_ptr<ui::Label> lbCanInvestAmount_;
    std::shared_ptr<QVProgressBar> pbProgress_;
    std::shared_ptr<ui::Label> lbProgress_;
    std::shared_ptr<ui::Label> lbTipCountdown_;
    std::shared_ptr<ui::Label> lbCountdown_;
    std::shared_ptr<ui::ImageView> ivNovice_;
    std::shared_ptr<ui::Label> redEnvelopeLable_;
    std::shared_ptr<ui::Button> btnProjectDetail_;
    std::shared_ptr<ui::Button> btnProjectInstruction_;
    std::shared_ptr<ui::Button> btnInvestRecords_;
    std::shared_ptr<ui::View> tabSelector_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> btnInvest_;
    std::shared_ptr<ui::TextField> tfInvestAmount_;
    std::shared_ptr<ui::View> hintView_;
    std::shared_ptr<ui::Label> startAmount_;
    // Each segment's own place in the table.
    QVListOffsets offsets_;
};
