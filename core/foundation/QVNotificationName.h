/*
 * Names the notifications posted by the models, the session layer and the screens. The text of
 * each constant equals its identifier, and names match by exact spelling. Trailing notes give the
 * object a post carries: nil, or a base::Number for network status changes.
 */
#pragma once

#include <string_view>

// The names of the app's notifications; each is the text of its own name.
namespace QVNotificationName {

// User model: access and account.
inline constexpr std::string_view user_login = "user_login";
inline constexpr std::string_view user_account = "user_account";
inline constexpr std::string_view account_balance_updated = "account_balance_updated"; // object nil
// Posted with no object. In its user info, another_login tells whether another user logs in from
// the screen in front, and page_stays tells whether that page stays.
inline constexpr std::string_view user_logout = "user_logout";                         // object nil
// Its user info's key_login is the login sent for the new user after the registration succeeded.
inline constexpr std::string_view user_regist = "user_regist";
inline constexpr std::string_view user_resetpassword = "user_resetpassword";
inline constexpr std::string_view user_modifypassword = "user_modifypassword";
// Its user info names the phone number the code was asked for, and verifycode_aim tells whether it
// was for a registration (1) or a password reset (2).
inline constexpr std::string_view get_verifycode = "get_verifycode";
inline constexpr std::string_view update_url_result = "update_url_result";

// User model: own lists and actions.
inline constexpr std::string_view my_invest_list = "my_invest_list";
inline constexpr std::string_view my_attorn_list = "my_attorn_list";
inline constexpr std::string_view debt_transfer_result = "debt_transfer_result";
inline constexpr std::string_view debt_transfer_undo_result = "debt_transfer_undo_result";
inline constexpr std::string_view system_configs_result = "system_configs_result";
inline constexpr std::string_view my_fundsflow_list = "my_fundsflow_list";
inline constexpr std::string_view my_redenvelope_list = "my_redenvelope_list";
inline constexpr std::string_view my_points = "my_points";
inline constexpr std::string_view my_point_list = "my_point_list";
inline constexpr std::string_view my_product_list = "my_product_list";
inline constexpr std::string_view my_product_exchange = "my_product_exchange";
inline constexpr std::string_view message_count = "message_count";
inline constexpr std::string_view message_list = "message_list";
inline constexpr std::string_view message_read = "message_read";
inline constexpr std::string_view invite_friend = "invite_friend";
// The user info's invite_code_type tells an invitation (1) from the share of an investment (2).
inline constexpr std::string_view invite_code = "invite_code";

// Investment model.
inline constexpr std::string_view banner_list_updated = "banner_list_updated"; // object nil
inline constexpr std::string_view recommended_list_result = "recommended_list_result";
inline constexpr std::string_view invest_list_result = "invest_list_result";
inline constexpr std::string_view attorn_list_result = "attorn_list_result";
inline constexpr std::string_view invest_detail_result = "invest_detail_result";
inline constexpr std::string_view project_info_result = "project_info_result";
inline constexpr std::string_view invest_record_list = "invest_record_list";
inline constexpr std::string_view attorn_detail_result = "attorn_detail_result";
inline constexpr std::string_view available_red_envelope = "available_red_envelope";
// Names match by exact text, so the mixed case here must be copied as written.
inline constexpr std::string_view debtAgreement_Info = "debtAgreement_Info";

// Configuration model.
inline constexpr std::string_view more_about = "more_about";
inline constexpr std::string_view more_help_center = "more_help_center";
inline constexpr std::string_view more_notice = "more_notice";
inline constexpr std::string_view check_version = "check_version";
inline constexpr std::string_view new_noticeid = "new_noticeid"; // object nil

// Posted by the session layer, start-up and screens.
inline constexpr std::string_view user_kickout = "user_kickout";                     // object nil
inline constexpr std::string_view network_status_changed = "network_status_changed"; // object base::Number
// The doubled underscore is part of the name; spelling it with one underscore would name a
// different notification.
inline constexpr std::string_view invest__list_reload = "invest__list_reload";       // object nil
inline constexpr std::string_view my_attorn__list_reload = "my_attorn__list_reload"; // object nil

} // namespace QVNotificationName
