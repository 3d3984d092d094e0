#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <variant>

namespace base {

// A whole number or a double travelling as an object (a notification's
// object). Numbers compare by value; a whole number equals the double of the
// same value.
class Number final : public Object {
public:
    explicit Number(std::int64_t value) : value_(value) {}
    explicit Number(double value) : value_(value) {}

    static std::shared_ptr<Number> of(std::int64_t value) { return std::make_shared<Number>(value); }
    static std::shared_ptr<Number> of(double value) { return std::make_shared<Number>(value); }

    bool isDouble() const { return std::holds_alternative<double>(value_); }
    std::int64_t intValue() const;
    double doubleValue() const;
    bool operator==(const Number& other) const;

private:
    std::variant<std::int64_t, double> value_;
};

} // namespace base
