#pragma once

// Registers the trading screens and the segues that lead to them:
//   "invest"/"invest_confirm"   the investment confirmation, by the product
//                               detail's "sugue_invest_confirm";
//   "invest"/"attorn_detail"    the transfer detail, by the product list's
//                               "sugue_show_attron_detail";
//   "invest"/"attorn_confirm"   the purchase confirmation, by the detail's
//                               "segue_attorn_confirm";
//   "account"/"my_attorn"       the own transfers (the account page's row);
//   "account"/"transfer_apply"  the transfer application, by the own
//                               transfers' "sugue_transfer_apply".
// The app calls it at start after the investing screens'.
void registerTradeScenes();
