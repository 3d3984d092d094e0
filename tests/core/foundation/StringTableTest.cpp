/*
 * Tests the base::localized string table. Every key the app looks up must have its own non-empty
 * text, a few texts are checked word for word, and each format string is filled through
 * fmt::sprintf with the values and types its callers pass. localized returns the key itself for an
 * unknown key, which is how an absent entry shows up. The format checks require that filling
 * neither throws nor leaves a '%' behind, and four filled results are compared in full.
 */
#include "platform/base/StringTable.h"

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// Every text key that the app's screens, models and helpers look up.
const char* const kKeys[] = {
        "fmt_account_cash_max", "fmt_call_unavailable", "fmt_account_cash_min", "fmt_account_cash_time", "fmt_amount_term",
        "fmt_amount_term2", "fmt_loan_detail_hint_Limit", "fmt_loan_detail_hint_not_Limit",
        "fmt_people_count", "fmt_reward_amount", "fmt_reward_amount2", "fmt_start_amount_increase_amount",
        "fmt_term_day", "fmt_time_countdown", "fmt_verifycode_countdown", "hint_alert_charge_amount_beyond",
        "hint_alert_exchange", "hint_alert_getaccount_error", "hint_alert_getverifycode_error",
        "hint_alert_invitefriends_error", "hint_alert_not_authenticate_cash",
        "hint_alert_not_authenticate_charge", "hint_alert_password_diff", "hint_alert_password_error",
        "hint_alert_password_same", "hint_alert_patternLock_error", "hint_alert_phonenumber_error",
        "hint_alert_phonenumber_exist", "hint_alert_phonenumber_not_exist",
        "hint_alert_point_product_exchage_error", "hint_alert_regist_agree", "hint_alert_user_authenticate",
        "hint_balance_not_enough", "hint_cannot_buy_self_loan", "hint_cannot_buy_tiro_loan",
        "hint_check_charge_input_number", "hint_check_input_number", "hint_exceed_invest_max_limit",
        "hint_input_confirm_password", "hint_input_correct_verifycode", "hint_input_equal_availible_amount",
        "hint_input_identity_card_error", "hint_input_invalid_amount", "hint_input_invest_amount",
        "hint_input_login_password", "hint_input_login_phonenumber", "hint_input_new_password",
        "hint_input_origin_password", "hint_input_regist_password", "hint_input_regist_phonenumber",
        "hint_input_regist_repassword", "hint_input_reset_newpassword", "hint_input_reset_phonenumber",
        "hint_input_reset_title", "hint_input_reset_verifycode_placeholder", "hint_input_transfer_price",
        "hint_input_verifycode", "hint_invest_after_login", "hint_invest_amount_cannot_be_zero",
        "hint_invest_amount_large_than_subject_amount", "hint_invest_keyboard_title", "hint_login_error",
        "hint_login_kick_out", "hint_modifypassword_error", "hint_password_has_spacing",
        "hint_patternLock_draw", "hint_patternLock_draw_again", "hint_patternLock_draw_diffrent",
        "hint_patternLock_draw_error", "hint_patternLock_draw_succeed", "hint_patternLock_reset",
        "hint_regist_error", "hint_regist_succeed", "hint_reset_succeed", "hint_share_error",
        "hint_share_success", "hint_store_unavailable", "hint_transfer_failed", "hint_transfer_price_must_more_than",
        "hint_transfer_price_not_more_than_the_value", "hint_transfer_success",
        "hint_trasnfer_price_must_less_than", "hint_undo_failed", "hint_undo_success",
        "hint_verifycode_querying", "hint_verifycode_succeed", "str_account_cash", "str_account_cash_time",
        "str_account_charge", "str_account_envelope", "str_account_fundsflow", "str_account_invest_record",
        "str_account_invite", "str_account_my_debt", "str_account_score", "str_annual_interest",
        "str_attorn_confirm_info", "str_attron_price", "str_authentication", "str_bind_card_failed",
        "str_bind_card_succeed", "str_call", "str_cancel", "str_cease_date", "str_complete", "str_confirm",
        "str_confirm_cash", "str_confirm_charge", "str_debt_value", "str_default_contract_name",
        "str_delete", "str_disclaimer", "str_document_unreadable", "str_dont_use_red_envelope", "str_expected_annual_interest",
        "str_expected_earnings", "str_financing_amount", "str_flowperiod_all", "str_flowperiod_one_month",
        "str_flowperiod_recent", "str_flowperiod_three_months", "str_flowperiod_two_months",
        "str_flowtype_all", "str_flowtype_cash", "str_flowtype_charge", "str_flowtype_interest",
        "str_flowtype_invest", "str_flowtype_other", "str_flowtype_principal", "str_forget_pattern_password",
        "str_forgot_password", "str_get_verifycode", "str_incoming", "str_incoming_rate", "str_incoming_way",
        "str_increase_invest_amount", "str_invest_amount", "str_invest_confirm_info", "str_invest_done",
        "str_invest_end", "str_invest_preparing", "str_invest_term", "str_invest_time", "str_investing",
        "str_invite", "str_invite_friends_count", "str_invite_reward", "str_jump_over", "str_left_term",
        "str_login", "str_login_now", "str_logout", "str_logout_message", "str_logout_title",
        "str_min_investment", "str_more_about_us", "str_more_card", "str_more_contact",
        "str_more_help_center", "str_more_notice", "str_more_password",
        "str_more_password_modify_patternlock", "str_more_password_patternlock", "str_more_set_pattern_lock",
        "str_more_version", "str_network_error", "str_op_cmcc", "str_op_ctcc", "str_op_cucc",
        "str_price_and_status", "str_raise_date", "str_recognize", "str_recognizing",
        "str_red_envelope_unavailable", "str_regist", "str_regist_agree", "str_regist_and",
        "str_regist_exist_account", "str_regist_now", "str_repay_date", "str_repayment_receiving_date",
        "str_repayment_way", "str_reset_next", "str_risk_warning", "str_scale_of_financing",
        "str_start_invest_amount", "str_switch_account", "str_tabbar_account", "str_term_investment",
        "str_titel_more", "str_title_account", "str_title_and_apply_time", "str_title_and_bought_time",
        "str_title_authentication", "str_title_bind_card", "str_title_friend_list", "str_title_home",
        "str_title_invest", "str_title_invite_friend", "str_title_message_center",
        "str_title_message_detail", "str_title_modify_password", "str_title_patternLock_check",
        "str_title_point_shop", "str_title_privacy", "str_title_reset", "str_title_reset_check",
        "str_title_terms", "str_tobe_receive_interest", "str_trading_manual", "str_transfer_apply",
        "str_transfer_protocol_name", "str_transferred", "str_transferring", "str_trasfer_property",
        "str_undo", "str_update_no", "str_update_title", "str_update_yes", "str_value_date",
        "str_webview_text_empty", "str_webview_unreachable", "str_webview_untrusted",
};

// Because an unknown key comes back unchanged, EXPECT_NE catches a key with no entry. The count
// pins the list at 223, so dropping a key from the array fails until the count is updated.
TEST(StringTableTest, EveryKeyHasAChineseText) {
    for (const char* key : kKeys) {
        const std::string& text = base::localized(key);
        EXPECT_NE(text, key) << key << " is missing";
        EXPECT_FALSE(text.empty()) << key;
    }
    EXPECT_EQ(std::size(kKeys), 223u);
}

TEST(StringTableTest, QuotedTextsStandAsGiven) {
    EXPECT_EQ(base::localized("str_network_error"), "网络错误，请检查您的网络连接！");
    EXPECT_EQ(base::localized("str_flowtype_all"), "全部");
    EXPECT_EQ(base::localized("str_flowperiod_all"), "全部");
    // An unknown key falls back to its own text rather than to an empty string.
    EXPECT_EQ(base::localized("no_such_key"), "no_such_key");
}

// Each format takes exactly the values its callers pass, in their order.
TEST(StringTableTest, FormatsTakeTheirCallersValues) {
    // The unit text for the amount-term formats is passed as std::string. fmt::sprintf formats it
    // for %s, where C's printf could not take it.
    const std::string text = "个月";
    // Each lambda passes the argument types its callers use: double for money, int for counts, and
    // std::int64_t where the caller's value is 64-bit. This way a mismatch between a format and
    // its arguments shows up here.
    const std::pair<const char*, std::function<std::string(const std::string&)>> cases[] = {
        {"fmt_account_cash_max", [](auto& f) { return fmt::sprintf(f, 500.0); }},
        {"fmt_account_cash_min", [](auto& f) { return fmt::sprintf(f, 100.0); }},
        {"fmt_account_cash_time", [](auto& f) { return fmt::sprintf(f, 3); }},
        {"fmt_amount_term", [&](auto& f) { return fmt::sprintf(f, 9999.0, 12, text); }},
        {"fmt_call_unavailable", [](auto& f) { return fmt::sprintf(f, std::string("400-820-6688")); }},
        {"fmt_amount_term2", [&](auto& f) { return fmt::sprintf(f, 1.0, 12, text); }},
        {"fmt_loan_detail_hint_Limit", [](auto& f) { return fmt::sprintf(f, 100, std::int64_t{100}, 50000.0); }},
        {"fmt_loan_detail_hint_not_Limit", [](auto& f) { return fmt::sprintf(f, 100, std::int64_t{100}); }},
        {"fmt_people_count", [](auto& f) { return fmt::sprintf(f, 7); }},
        {"fmt_reward_amount", [](auto& f) { return fmt::sprintf(f, 12.5); }},
        {"fmt_reward_amount2", [](auto& f) { return fmt::sprintf(f, 1.25); }},
        {"fmt_start_amount_increase_amount", [](auto& f) { return fmt::sprintf(f, 100, std::int64_t{50}); }},
        {"fmt_term_day", [](auto& f) { return fmt::sprintf(f, 30); }},
        {"fmt_time_countdown", [](auto& f) { return fmt::sprintf(f, 1, 2, 3, 4); }},
        {"fmt_verifycode_countdown", [](auto& f) { return fmt::sprintf(f, std::int64_t{59}); }},
        {"hint_exceed_invest_max_limit", [](auto& f) { return fmt::sprintf(f, 50000.0); }},
        {"hint_transfer_price_must_more_than", [](auto& f) { return fmt::sprintf(f, 90.0); }},
        {"hint_trasnfer_price_must_less_than", [](auto& f) { return fmt::sprintf(f, 110.0); }},
    };
    const std::pair<const char*, const char*> expected[] = {
        {"fmt_term_day", "30天"},
        {"fmt_time_countdown", "1天02时03分04秒"},
        {"fmt_reward_amount", "12.50元"},
        {"fmt_amount_term", "9999.00元起投 | 期限12个月"},
    };
    for (const auto& [key, fill] : cases) {
        const std::string& format = base::localized(key);
        std::string filled;
        // fmt::sprintf throws when the arguments cannot fill the format, so each key is reported
        // on its own rather than ending the loop.
        EXPECT_NO_THROW(filled = fill(format)) << key;
        // A '%' left in the output means a conversion went unfilled. The check also rules out
        // literal percent signs in these texts.
        EXPECT_EQ(filled.find('%'), std::string::npos) << key << ": " << filled;
    }
    // Worked: fmt_time_countdown filled with 1, 2, 3, 4 must read 1天02时03分04秒, so its hour, minute
    // and second fields pad to two digits; fmt_reward_amount prints 12.5 with two decimals.
    for (auto [key, text] : expected) {
        for (const auto& [caseKey, fill] : cases) {
            // The keys are const char* pointers. Wrapping one in string_view compares the text,
            // where comparing the pointers directly would compare addresses.
            if (std::string_view(caseKey) == key) {
                EXPECT_EQ(fill(base::localized(key)), text);
            }
        }
    }
}

} // namespace
