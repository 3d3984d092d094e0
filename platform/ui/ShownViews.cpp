#include "platform/ui/ShownViews.h"

#include "platform/ui/View.h"

namespace ui {

bool ShownViews::isShown(const View& view) { return !view.isHidden() && view.alpha() > 0.01; }

View* ShownViews::frontMost(View& root, const std::function<bool(View&)>& match) {
    if (!isShown(root)) return nullptr;
    const auto& children = root.subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (View* found = frontMost(**it, match)) return found;
    return match(root) ? &root : nullptr;
}

} // namespace ui
