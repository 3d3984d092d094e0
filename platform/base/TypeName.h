#pragma once

#include <string>
#include <typeinfo>

namespace base {

// The readable name of a type as the compiler spells it ("ui::Button"),
// for reports and logs.
std::string typeName(const std::type_info& type);

} // namespace base
