#pragma once

#include <cstdint>

// One user action that the app reports: the screen area (page) and the
// control within it. Every action is sent at the start of what it triggers,
// before its navigation or request; the home page's alone after pushing the
// product detail.
struct QVStatsAction {
    std::int32_t page;
    std::int32_t control;
};

// Every reported action. Those marked with a param carry it as a number.
namespace QVStatsActions {

// Home page: tap on a recommended product; param "loanId".
inline constexpr QVStatsAction HomeRecommendedProduct{104, 1};
// Product detail: invest button.
inline constexpr QVStatsAction InvestDetailInvest{107, 2};
// Investment confirmation: recharge button, confirm button, agreement link.
inline constexpr QVStatsAction InvestConfirmRecharge{108, 3};
inline constexpr QVStatsAction InvestConfirmConfirm{108, 4};
inline constexpr QVStatsAction InvestConfirmAgreement{108, 5};
// Product lists: tap on a loan (param "loanId": the loan id), tap on a debt
// (param "loanId": the debt id).
inline constexpr QVStatsAction InvestListLoan{105, 6};
inline constexpr QVStatsAction InvestListDebt{106, 7};
// Transfer detail: buy button.
inline constexpr QVStatsAction AttornDetailBuy{109, 8};
// Account page rows.
inline constexpr QVStatsAction AccountInvestRecord{110, 9}; // section 0, row 0
inline constexpr QVStatsAction AccountMyDebt{110, 10};      // section 0, row 1
inline constexpr QVStatsAction AccountFundsFlow{110, 11};   // section 0, row 2
inline constexpr QVStatsAction AccountEnvelope{110, 12};    // section 1, row 0
inline constexpr QVStatsAction AccountScore{110, 13};       // section 1, row 1
inline constexpr QVStatsAction AccountInvite{110, 14};      // section 1, row 2
inline constexpr QVStatsAction AccountCharge{110, 15};      // section 2, row 0
inline constexpr QVStatsAction AccountCash{110, 16};        // section 2, row 1
// Own transfers: transfer button of a transferable debt, undo button of a
// transfer record.
inline constexpr QVStatsAction MyAttornTransfer{112, 17};
inline constexpr QVStatsAction MyTransferRecordUndo{113, 18};
// Transfer application: confirm button.
inline constexpr QVStatsAction TransferApplyConfirm{135, 19};
// Points shop: screen loaded.
inline constexpr QVStatsAction PointShopLoaded{117, 20};
// Invitation: invite button.
inline constexpr QVStatsAction MyInviteInvite{118, 21};
// Recharge: recharge button; withdrawal: withdraw button.
inline constexpr QVStatsAction ChargeRecharge{119, 22};
inline constexpr QVStatsAction CashWithdraw{120, 23};
// "More" page rows (control 24 is not used).
inline constexpr QVStatsAction MorePasswordManage{123, 25}; // section 0, row 1
inline constexpr QVStatsAction MoreAbout{125, 26};          // section 1, row 0
inline constexpr QVStatsAction MoreHelpCentre{126, 27};     // section 1, row 1
inline constexpr QVStatsAction MoreNotices{127, 28};        // section 1, row 2
inline constexpr QVStatsAction MoreHotline{121, 29};        // section 2, row 0
inline constexpr QVStatsAction MoreLogout{121, 30};         // section 2, row 2
// Password change: screen loaded.
inline constexpr QVStatsAction PasswordModifyLoaded{124, 31};
// Password management: pattern-lock switch changed, modify pattern.
inline constexpr QVStatsAction PasswordManagePatternLock{123, 32};
inline constexpr QVStatsAction PasswordManageModifyPattern{143, 33};
// Login: login button.
inline constexpr QVStatsAction LoginLogin{129, 34};
// Registration: screen loaded, terms-of-use link, privacy-terms link,
// register button.
inline constexpr QVStatsAction RegistLoaded{129, 35};
inline constexpr QVStatsAction RegistTermsOfUse{133, 37};
inline constexpr QVStatsAction RegistPrivacyTerms{134, 38};
inline constexpr QVStatsAction RegistRegister{132, 39};
// Password reset, first step: screen loaded, get verification code; second
// step: get verification code again.
inline constexpr QVStatsAction ResetLoaded{130, 36};
inline constexpr QVStatsAction ResetGetVerifyCode{130, 40};
inline constexpr QVStatsAction DoResetGetVerifyCodeAgain{130, 41};

} // namespace QVStatsActions
