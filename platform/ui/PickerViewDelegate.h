#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ui {

class PickerView;

// Titles, heights and a person's choices; every method is optional.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView& picker, std::size_t row, std::size_t component) {
        (void)picker, (void)row, (void)component;
        return std::nullopt;
    }
    virtual std::optional<double> rowHeight(PickerView& picker, std::size_t component) {
        (void)picker, (void)component;
        return std::nullopt;
    }
    // A person settled a column on a row; selecting from code tells nothing.
    virtual void didSelectRow(PickerView& picker, std::size_t row, std::size_t component) {
        (void)picker, (void)row, (void)component;
    }
};

} // namespace ui
