#pragma once

#include <memory>

namespace base {

// The common base of objects that travel through the platform untyped: a
// notification's object, a record inside a user-info value. Always held by
// std::shared_ptr.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

using ObjectPtr = std::shared_ptr<Object>;

} // namespace base
