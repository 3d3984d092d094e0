#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;
class ProgressHud;
class View;

// Reads what a person would see. Main thread only.
class ViewInspector {
public:
    // Whether the view itself is drawn: not hidden and not fully transparent
    // (the same threshold as for touches). Its superviews are not asked.
    static bool isShown(const View& view);
    // The text the view itself shows: a label's text, a text field's shown
    // text (dots while secure) or its placeholder while empty; empty for
    // every other view.
    static std::string shownText(const View& view);
    // The texts shown in the tree, depth first, back to front: labels
    // (button titles included), text fields (their shown text, or their
    // placeholder while empty). Hidden and fully transparent subtrees are
    // skipped; empty texts are left out.
    static std::vector<std::string> visibleTexts(const View& root);
    // The same over every visible window, back to front.
    static std::vector<std::string> screenTexts();
    // The text of the toast on screen.
    static std::optional<std::string> currentToast();
    // The front-most shown progress HUD.
    static std::shared_ptr<ProgressHud> currentHud();
    // The front-most alert or action sheet.
    static std::shared_ptr<AlertView> currentAlert();
    // The texts of shown labels that their frames' widths cut: drawn
    // shorter than they are (an ellipsis, characters left out).
    static std::vector<std::string> cutTexts(const View& root);
    // The first visible view in the tree that shows exactly this text (the
    // button for a button's title).
    static std::shared_ptr<View> findText(const View& root, const std::string& text);
};

} // namespace ui
