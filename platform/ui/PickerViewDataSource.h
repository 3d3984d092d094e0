#pragma once

#include <cstddef>

namespace ui {

class PickerView;

// The columns (components) and rows of a picker.
class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual std::size_t numberOfComponents(PickerView& picker) = 0;
    virtual std::size_t numberOfRows(PickerView& picker, std::size_t component) = 0;
};

} // namespace ui
