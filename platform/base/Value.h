#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace base {

class Value;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value, std::less<>>;

// One value of a user-info dictionary: nothing, a flag, a whole number, a
// double, a text, an object (a record) or an array of values. Readers ask for
// the type they expect and get an empty answer for any other.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : data_(v) {}
    Value(int v) : data_(std::int64_t{v}) {}
    Value(long v) : data_(std::int64_t{v}) {}
    Value(long long v) : data_(std::int64_t{v}) {}
    Value(double v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(ObjectPtr v) : data_(std::move(v)) {}
    template <class T>
        requires std::is_base_of_v<Object, T>
    Value(std::shared_ptr<T> v) : data_(ObjectPtr(std::move(v))) {}
    Value(Array v) : data_(std::make_shared<const Array>(std::move(v))) {}
    template <class T>
        requires std::is_base_of_v<Object, T>
    Value(const std::vector<std::shared_ptr<T>>& objects) {
        Array array(objects.begin(), objects.end());
        data_ = std::make_shared<const Array>(std::move(array));
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool isBool() const { return std::holds_alternative<bool>(data_); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(data_); }
    bool isDouble() const { return std::holds_alternative<double>(data_); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool isObject() const { return std::holds_alternative<ObjectPtr>(data_); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<const Array>>(data_); }

    // Flags and numbers convert among themselves; every other mismatch gives
    // the fallback.
    bool toBool(bool fallback = false) const;
    std::int64_t toInt(std::int64_t fallback = 0) const;
    double toDouble(double fallback = 0.0) const;
    const std::string& toString() const; // empty text unless a text
    const Array& toArray() const;        // empty array unless an array
    ObjectPtr toObject() const { return isObject() ? std::get<ObjectPtr>(data_) : nullptr; }
    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(toObject());
    }
    // The objects of type T in an array value, in order (others are skipped).
    template <class T>
    std::vector<std::shared_ptr<T>> asVector() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& item : toArray())
            if (auto object = item.as<T>()) out.push_back(std::move(object));
        return out;
    }

    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, ObjectPtr,
                 std::shared_ptr<const Array>>
        data_;
};

// The value under `key`, or an empty value when the key is missing.
const Value& valueFor(const Dictionary& dictionary, std::string_view key);

} // namespace base
