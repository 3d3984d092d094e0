#pragma once

#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <memory>

// The view controller that a view belongs to.
class ViewViewController {
public:
    // The first view controller up the responder chain from the view's next
    // responder, or null.
    static std::shared_ptr<ui::Responder> qv_viewController(const ui::View& view);
};
