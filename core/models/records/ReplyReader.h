#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Reads the values of one server reply item (a JSON object) the way every
// record field is filled. A missing key, or an item that is not an object,
// reads as JSON null. No conversion throws; every input has a defined result:
//
// - text: a text as it comes; a number as its decimal text; anything else nil.
// - int32 / int64: the whole part of a number (cut toward zero), or of the
//   number a text starts with (leading blanks and one sign allowed, trailing
//   junk ignored); true is 1; out of range saturates; anything else 0.
// - real: a number, or the decimal number a text starts with (fraction and
//   exponent allowed); out of range saturates to the largest finite double,
//   an underflow gives 0.0; anything else 0.0. Never NaN or infinite.
// - money: real of the text with every "元" removed; nil or empty gives 0.0.
// - yuanFreeText: text with every "元" removed; nil stays nil.
// - datePart: text up to its first blank (all of it when it has none).
// - flag: true, a non-zero number, or a text that starts with Y, y, T, t or
//   (after blanks, a sign and leading zeros) a non-zero digit.
class ReplyReader {
public:
    using Json = nlohmann::json;

    // The reader keeps a reference: the item must outlive it.
    explicit ReplyReader(const Json& item) : item_(item) {}
    explicit ReplyReader(Json&&) = delete;

    bool has(std::string_view key) const;
    // The value under `key`; JSON null when missing.
    const Json& value(std::string_view key) const;

    // Text where nil and empty read the same (nil gives the empty text).
    std::string text(std::string_view key) const { return toText(value(key)).value_or(std::string()); }
    std::optional<std::string> optionalText(std::string_view key) const { return toText(value(key)); }
    std::int32_t int32(std::string_view key) const { return toInt32(value(key)); }
    std::int64_t int64(std::string_view key) const { return toInt64(value(key)); }
    double real(std::string_view key) const { return toReal(value(key)); }
    double money(std::string_view key) const { return toMoney(value(key)); }
    std::optional<std::string> yuanFreeText(std::string_view key) const { return toYuanFreeText(value(key)); }
    std::optional<std::string> datePart(std::string_view key) const { return toDatePart(value(key)); }
    bool flag(std::string_view key) const { return toFlag(value(key)); }

    // The objects of the array under `key`, in order; other entries are
    // skipped, and a missing key or a value that is no array gives none.
    std::vector<const Json*> items(std::string_view key) const;
    // One record per object of the array under `key`, made by `make` from
    // the item: the list of a list reply, empty when the key is missing.
    template <class Make>
    auto list(std::string_view key, Make make) const {
        std::vector<std::invoke_result_t<Make&, const Json&>> records;
        for (const Json* item : items(key)) records.push_back(make(*item));
        return records;
    }
    // "totalrows" of a list reply.
    std::int32_t total() const { return int32("totalrows"); }

    static std::optional<std::string> toText(const Json& value);
    static std::int32_t toInt32(const Json& value);
    static std::int64_t toInt64(const Json& value);
    static double toReal(const Json& value);
    static double toMoney(const Json& value);
    static std::optional<std::string> toYuanFreeText(const Json& value);
    static std::optional<std::string> toDatePart(const Json& value);
    static bool toFlag(const Json& value);

    // The same rules on a text.
    static std::int64_t leadingInt64(std::string_view text);
    static std::int32_t leadingInt32(std::string_view text);
    static double leadingReal(std::string_view text);
    static bool textFlag(std::string_view text);
    static std::string withoutYuan(std::string_view text);
    // A double cut toward zero; NaN gives 0, the out-of-range saturates.
    static std::int64_t wholePart(double value);

private:
    const Json& item_;
};
