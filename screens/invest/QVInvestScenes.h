#pragma once

// The scenes of storyboard "invest" that the investing screens lead to and
// a later layer fills: the transfer detail and the investment confirmation.
inline constexpr const char* kAttornDetail = "attorn_detail";
inline constexpr const char* kInvestConfirm = "invest_confirm";
// The own investments, in storyboard "account", reached from the account
// page by a segue of its own.
inline constexpr const char* kMyInvest = "my_invest";

// Registers the investing screens over the shell's placeholders: the home
// page ("home"/"home"), the product lists ("invest"/"invest") and the own
// investments ("account"/"my_invest"), with the
// segues between the investing scenes. The app calls it at start after the
// shell's.
void registerInvestScenes();
