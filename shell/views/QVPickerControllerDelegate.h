#pragma once

#include <cstdint>

class QVPickerController;

// The outcome of a picker sheet; both methods are optional.
class QVPickerControllerDelegate {
public:
    virtual ~QVPickerControllerDelegate() = default;
    // The user confirmed the row.
    virtual void pickerController(QVPickerController& picker, std::int64_t didSelectAtIndex) {
        (void)picker, (void)didSelectAtIndex;
    }
    // The user tapped beside the sheet.
    virtual void pickerControllerDidCancel(QVPickerController& picker) { (void)picker; }
};
