/*
 * Reads what the user can see from view trees. Depth-first walks skip any hidden or nearly
 * transparent view together with everything under it. They gather text from labels and text
 * fields, find a view by its exact text, or list labels whose drawn lines lose characters. Static
 * helpers also pass on the current toast, progress HUD and front alert.
 */
#include "platform/ui/ViewInspector.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

void collect(const View& view, std::vector<std::string>& out) {
    if (!ViewInspector::isShown(view)) return;
    if (std::string text = ViewInspector::shownText(view); !text.empty()) out.push_back(std::move(text));
    for (const auto& child : view.subviews()) collect(*child, out);
}

std::shared_ptr<View> find(const View& view, const std::string& text) {
    if (!ViewInspector::isShown(view)) return nullptr;
    // The first match in depth-first order wins, and only the direct superview is checked for a
    // Button.
    if (ViewInspector::shownText(view) == text) {
        // A button's title stands for the button.
        if (auto button = dynamic_cast<const Button*>(view.superview())) return button->sharedSelf();
        return view.sharedSelf();
    }
    for (const auto& child : view.subviews())
        if (auto found = find(*child, text)) return found;
    return nullptr;
}

void collectCut(const View& view, std::vector<std::string>& out) {
    if (!ViewInspector::isShown(view)) return;
    if (auto label = dynamic_cast<const Label*>(&view); label && !label->text().empty()) {
        // The label is laid out at its own width and the drawn pieces are joined. The full text
        // loses its newlines, and both texts lose their spaces, so only cut-off characters differ.
        // For example, 'Hello world' drawn as 'Hello' and 'wor' gives 'Hellowor' against
        // 'Helloworld', and the label is listed.
        const TextBlock& block = label->layoutFor(label->bounds().size.width);
        std::string drawn;
        for (const auto& line : block.lines)
            for (const auto& piece : line.pieces) drawn += piece.text;
        std::string whole;
        for (char c : label->text())
            if (c != '\n') whole += c;
        auto trimmed = [](std::string text) {
            std::erase(text, ' '); // spaces hang at line breaks
            return text;
        };
        if (trimmed(drawn) != trimmed(whole))
            out.push_back(label->text());
    }
    for (const auto& child : view.subviews()) collectCut(*child, out);
}

} // namespace

// Alpha below 0.01 counts as not shown, as does a hidden view; ancestors are covered by the walks,
// not here.
bool ViewInspector::isShown(const View& view) { return !view.isHidden() && view.alpha() >= 0.01; }

std::string ViewInspector::shownText(const View& view) {
    if (auto label = dynamic_cast<const Label*>(&view)) return label->text();
    if (auto field = dynamic_cast<const TextField*>(&view))
        return field->text().empty() ? field->placeholder().value_or("") : field->displayedText();
    return {};
}

std::vector<std::string> ViewInspector::visibleTexts(const View& root) {
    std::vector<std::string> out;
    collect(root, out);
    return out;
}

std::vector<std::string> ViewInspector::screenTexts() {
    std::vector<std::string> out;
    for (const auto& window : Application::shared().windows()) collect(*window, out);
    return out;
}

std::optional<std::string> ViewInspector::currentToast() {
    if (auto toast = Toast::current()) return toast->text();
    return std::nullopt;
}

std::shared_ptr<ProgressHud> ViewInspector::currentHud() { return ProgressHud::visibleHud(); }

std::shared_ptr<AlertView> ViewInspector::currentAlert() { return AlertView::frontAlert(); }

std::vector<std::string> ViewInspector::cutTexts(const View& root) {
    std::vector<std::string> out;
    collectCut(root, out);
    return out;
}

std::shared_ptr<View> ViewInspector::findText(const View& root, const std::string& text) { return find(root, text); }

} // namespace ui
