/*
 * Builds the placeholder screen. The constructor joins storyboard and identifier, so "account" and
 * "charge" give "account/charge". viewDidLoad shows that text centred in grey, 100 points down,
 * across the view's width.
 */
#include "shell/QVPlaceholderController.h"

#include "platform/ui/Label.h"

QVPlaceholderController::QVPlaceholderController(std::string storyboard, std::string identifier, std::string title)
    : scene_(storyboard + "/" + identifier) {
    navigationItem().setTitle(std::move(title));
}

void QVPlaceholderController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    auto v = view();
    v->setBackgroundColor(ui::Color::whiteColor());
    auto label = std::make_shared<ui::Label>(ui::Rect{{0, 100}, {v->bounds().size.width, 24}});
    label->setText(scene_);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setTextColor(ui::Color::grayColor());
    v->addSubview(label);
}
