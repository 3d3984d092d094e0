#pragma once

#include <string_view>

// The user-info keys of the app's notifications; each is the text of its own
// name. Ids are whole numbers, compared by value.
namespace QVNotificationKey {

inline constexpr std::string_view old_url = "old_url";                 // text
inline constexpr std::string_view updated_url = "updated_url";         // text
inline constexpr std::string_view my_invest_status = "my_invest_status";     // int
inline constexpr std::string_view my_attorn_category = "my_attorn_category"; // int: 1, 6 or 8
inline constexpr std::string_view key_debtid = "key_debtid";           // int
inline constexpr std::string_view key_loanid = "key_loanid";           // int
inline constexpr std::string_view key_instruction_type = "key_instruction_type"; // int 1 to 5
inline constexpr std::string_view key_invest_contract_content = "key_invest_contract_content"; // text
inline constexpr std::string_view invest_amount = "invest_amount";     // double
inline constexpr std::string_view red_envelop_list = "red_envelop_list"; // array of RedEnvelope
// On every notice in answer to a request: the number of the request it
// answers (what the model's call that sent it gave).
inline constexpr std::string_view key_request = "key_request";         // int
// On `get_verifycode`: what the code was asked for, 1 a registration, 2 a
// password reset.
inline constexpr std::string_view verifycode_aim = "verifycode_aim";   // int
// On `user_regist`: the login sent for the new user after its success.
// On `user_login`: the number of the login it answers (what onUserLogin gave).
inline constexpr std::string_view key_login = "key_login";             // int
// On `get_verifycode`: the phone number the code was asked for.
inline constexpr std::string_view phone_number = "phone_number";       // text
// On `invite_code`: 1 the invitation, 2 the share of an investment.
inline constexpr std::string_view invite_code_type = "invite_code_type"; // int
// On `user_logout`: true when another user logs in from the screen in front.
inline constexpr std::string_view another_login = "another_login";     // bool
// On `user_logout`: true when the person logged out from the page in front,
// which stays.
inline constexpr std::string_view page_stays = "page_stays";           // bool

} // namespace QVNotificationKey
