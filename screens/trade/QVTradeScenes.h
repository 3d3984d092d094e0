#pragma once

// Registers the trading screens over the investing layer's placeholders,
// with the segues among them (the product list's and the product detail's
// segues to the first two are the investing layer's):
//   "invest"/"invest_confirm"   the investment confirmation;
//   "invest"/"attorn_detail"    the transfer detail;
//   "invest"/"attorn_confirm"   the purchase confirmation, by the detail's
//                               "segue_attorn_confirm";
//   "account"/"my_attorn"       the own transfers (the account page's row);
//   "account"/"transfer_apply"  the transfer application, by the own
//                               transfers' "sugue_transfer_apply".
// The app calls it at start after the investing screens'.
void registerTradeScenes();
