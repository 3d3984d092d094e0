/*
 * Makes the list placeholder, through the registered nib factory or directly. The factory builds
 * one QVEmptyView in code: a light grey view with a centred, localized grey label, re-centred on
 * each layout.
 */
#include "shell/QVEmptyView.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

std::shared_ptr<QVEmptyView> QVEmptyView::instance() {
    const auto objects = ui::Nib::instantiate(nibName);
    // Takes the nib's last top-level object and casts it; an object that isn't a QVEmptyView also
    // gives null.
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<QVEmptyView>(objects.back());
}

ui::EmptyViewSlot::Factory QVEmptyView::slotFactory() {
    return [] { return std::shared_ptr<ui::View>(instance()); };
}

void QVEmptyView::registerNib() {
    ui::Nib::registerNib(nibName, [](const base::ObjectPtr&) {
        // The owner argument is ignored, and each instantiation gives exactly one new view.
        return std::vector<base::ObjectPtr>{std::make_shared<QVEmptyView>()};
    });
}

QVEmptyView::QVEmptyView() : label_(std::make_shared<ui::Label>()) {
    setBackgroundColor(ui::Color::white(0.96));
    label_->setText(base::localized("str_empty_data"));
    label_->setFont(ui::Font::system(14));
    label_->setTextColor(ui::Color::white(0.6));
    label_->setTextAlignment(ui::TextAlignment::center);
    addSubview(label_);
}

void QVEmptyView::layoutSubviews() {
    const ui::Rect b = bounds();
    // A 20-point line, vertically centred and full width. Bounds 300 high put the label at y 140.
    label_->setFrame({{0, b.size.height / 2 - 10}, {b.size.width, 20}});
}
