/*
 * Implements Value's typed readers over its variant: numeric readers convert among flag, integer
 * and double, and reference readers return shared static empties. Arrays compare by content, and
 * valueFor gives a shared null value for a missing key.
 */
#include "platform/base/Value.h"

namespace base {

bool Value::toBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&data_)) return *i != 0;
    if (auto* d = std::get_if<double>(&data_)) return *d != 0.0;
    return fallback;
}

std::int64_t Value::toInt(std::int64_t fallback) const {
    if (auto* i = std::get_if<std::int64_t>(&data_)) return *i;
    if (auto* b = std::get_if<bool>(&data_)) return *b ? 1 : 0;
    if (auto* d = std::get_if<double>(&data_)) {
        // Saturate instead of the undefined conversion of an out-of-range double.
        if (!(*d == *d)) return fallback;
        // This literal is 2^63 as a double, the first value beyond INT64_MAX.
        if (*d >= 9.2233720368547758e18) return INT64_MAX;
        if (*d <= -9.2233720368547758e18) return INT64_MIN;
        // In range, the cast truncates toward zero: -1.7 gives -1.
        return static_cast<std::int64_t>(*d);
    }
    return fallback;
}

double Value::toDouble(double fallback) const {
    if (auto* d = std::get_if<double>(&data_)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&data_)) return *b ? 1.0 : 0.0;
    return fallback;
}

const std::string& Value::toString() const {
    // A static empty string, so the reference returned stays valid for any value.
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    return empty;
}

const Array& Value::toArray() const {
    static const Array empty;
    // Arrays are held through a shared pointer to a const vector, so copies of a Value share one
    // array.
    if (auto* a = std::get_if<std::shared_ptr<const Array>>(&data_)) return **a;
    return empty;
}

bool Value::operator==(const Value& other) const {
    // The variant's own == would compare the array pointers; this compares elements, so two
    // separately built equal arrays are equal.
    if (isArray() && other.isArray()) return toArray() == other.toArray();
    return data_ == other.data_;
}

const Value& valueFor(const Dictionary& dictionary, std::string_view key) {
    static const Value none;
    auto it = dictionary.find(key);
    // A static null value, so the reference returned is valid even for a missing key.
    return it == dictionary.end() ? none : it->second;
}

} // namespace base
