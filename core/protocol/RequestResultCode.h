#pragma once

#include <cstdint>

// The values of RequestResult::result. A server status that is none of the
// codes below is passed on unchanged with the server's "statusMessage".
namespace RequestResultCode {

inline constexpr std::int32_t Success = 0;
// The server gave no reply object (also a balance reply that carries
// "errorMsg", with that text as the message).
inline constexpr std::int32_t EmptyReply = -1;
// No network; nothing was sent.
inline constexpr std::int32_t NoNetwork = -2;
// Registration refused with the server's status 4, or the registration
// verification code refused with status 1.
inline constexpr std::int32_t RegisterRefused = -4;
// Transport failure, or the server's status -4.
inline constexpr std::int32_t TransportFailed = -5;
// Not logged in, no valid session, or the session renewal failed.
inline constexpr std::int32_t NotLoggedIn = -6;
// The product detail's own input check: no amount entered.
inline constexpr std::int32_t AmountMissing = -7;
// A web-page renewal gave no usable page address.
inline constexpr std::int32_t NoPageAddress = -8;
// The product detail's own input check: the amount is not a whole number.
inline constexpr std::int32_t AmountNotWhole = -8;
// Real-name authentication missing.
inline constexpr std::int32_t NotAuthenticated = -10;
// Signed in elsewhere: the server's status -2 or its kick-out message.
inline constexpr std::int32_t KickedOut = -11;
// The server's status -3.
inline constexpr std::int32_t ServerRefused = -12;

// The local investment and debt-purchase checks.
inline constexpr std::int32_t OwnLoanOrDebt = -30;   // the user's own loan or debt
inline constexpr std::int32_t NoviceOnly = -31;      // a novice product, and the user has invested
inline constexpr std::int32_t AmountBelowOne = -32;
inline constexpr std::int32_t AmountAboveOpen = -33; // above the amount still open
inline constexpr std::int32_t AmountAboveLimit = -34;
inline constexpr std::int32_t AmountOffStep = -36;   // below the minimum or off its steps
inline constexpr std::int32_t AmountNotRemainder = -37; // the open rest is below the minimum, amount is not that rest

// Session expired (the server's status -200 or -100); renewed inside the
// session layer and never handed to a caller.
inline constexpr std::int32_t SessionExpired = -200;

} // namespace RequestResultCode
