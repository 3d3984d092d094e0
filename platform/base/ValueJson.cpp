/*
 * Converts between Value trees and nlohmann JSON recursively in both directions, with a
 * std::optional result. One element that cannot be converted makes the whole array or dictionary
 * conversion answer nullopt rather than a partial result.
 */
#include "platform/base/ValueJson.h"

#include <cmath>
#include <cstdint>

namespace base {

std::optional<nlohmann::json> ValueJson::toJson(const Value& value) {
    if (value.isNull()) return nlohmann::json(nullptr);
    if (value.isBool()) return nlohmann::json(value.toBool());
    if (value.isInt()) return nlohmann::json(value.toInt());
    if (value.isDouble()) {
        // JSON has no NaN or infinity, so such doubles have no JSON form.
        if (!std::isfinite(value.toDouble())) return std::nullopt;
        return nlohmann::json(value.toDouble());
    }
    if (value.isString()) return nlohmann::json(value.toString());
    // Recurses through the Array overload, so nested arrays convert the same way.
    if (value.isArray()) return toJson(value.toArray());
    // Only the object (record) kind reaches here.
    return std::nullopt;
}

std::optional<nlohmann::json> ValueJson::toJson(const Array& array) {
    auto out = nlohmann::json::array();
    for (const auto& item : array) {
        auto json = toJson(item);
        // One element without a JSON form fails the whole array.
        if (!json) return std::nullopt;
        out.push_back(std::move(*json));
    }
    return out;
}

std::optional<nlohmann::json> ValueJson::toJson(const Dictionary& dictionary) {
    auto out = nlohmann::json::object();
    for (const auto& [key, value] : dictionary) {
        auto json = toJson(value);
        if (!json) return std::nullopt;
        // Dictionary keys are already unique and sorted, so each key is written once.
        out[key] = std::move(*json);
    }
    return out;
}

std::optional<Value> ValueJson::toValue(const nlohmann::json& json) {
    using Type = nlohmann::json::value_t;
    switch (json.type()) {
    case Type::null: return Value();
    case Type::boolean: return Value(json.get<bool>());
    case Type::number_integer: return Value(json.get<std::int64_t>());
    case Type::number_unsigned: {
        const auto n = json.get<std::uint64_t>();
        // Above INT64_MAX the value becomes a double and may lose low digits: 2^64 - 1 becomes
        // 18446744073709551616.0.
        if (n > static_cast<std::uint64_t>(INT64_MAX)) return Value(static_cast<double>(n));
        return Value(static_cast<std::int64_t>(n));
    }
    case Type::number_float: return Value(json.get<double>());
    case Type::string: return Value(json.get<std::string>());
    case Type::array: {
        Array array;
        // Elements are converted in order; any element toValue refuses fails the whole array.
        for (const auto& item : json) {
            auto value = toValue(item);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return Value(std::move(array));
    }
    // JSON objects, binary values and discarded values land here; toValue only meets objects
    // nested in arrays or as members, since only toDictionary accepts an object at the top.
    default: return std::nullopt;
    }
}

std::optional<Dictionary> ValueJson::toDictionary(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    Dictionary dictionary;
    // Members are taken in the JSON object's own iteration order; emplace keeps the first of any
    // repeated key.
    for (const auto& [key, item] : json.items()) {
        auto value = toValue(item);
        if (!value) return std::nullopt;
        dictionary.emplace(key, std::move(*value));
    }
    return dictionary;
}

} // namespace base
