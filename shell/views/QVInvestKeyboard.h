#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class Label;
}

// The bar over the keyboard of an investment amount: the start amount and
// the step amount with their captions. Its layout is the nib
// "investKeyboard".
class QVInvestKeyboard : public ui::View {
public:
    static constexpr const char* nibName = "investKeyboard";
    static constexpr double height = 40;

    // The nib's bar with its captions set; null when the nib holds no
    // QVInvestKeyboard first.
    static std::shared_ptr<QVInvestKeyboard> create();
    // Registers the nib "investKeyboard".
    static void registerNib();

    using ui::View::View;

    std::shared_ptr<ui::Label> startAmountLabel() const { return startAmountLabel_.lock(); }
    std::shared_ptr<ui::Label> increaseAmountLabel() const { return increaseAmountLabel_.lock(); }
    std::shared_ptr<ui::Label> startAmount() const { return startAmount_.lock(); }
    std::shared_ptr<ui::Label> increaseAmount() const { return increaseAmount_.lock(); }

private:
    std::weak_ptr<ui::Label> startAmountLabel_;
    std::weak_ptr<ui::Label> increaseAmountLabel_;
    std::weak_ptr<ui::Label> startAmount_;
    std::weak_ptr<ui::Label> increaseAmount_;
};
