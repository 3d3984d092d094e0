/*
 * The walk starts at the view's next responder, so the view itself is never returned.
 */
#include "core/foundation/view/ViewViewController.h"

std::shared_ptr<ui::Responder> ViewViewController::qv_viewController(const ui::View& view) {
    for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder())
        if (responder->isViewController()) return responder;
    return nullptr;
}
