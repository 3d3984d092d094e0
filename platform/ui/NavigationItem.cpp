/*
 * Stores what a navigation bar shows for one screen. Each setter stores its value and then runs
 * the change handler, so a listening bar can refresh after any change. The single-item setters go
 * through the list setters, which strip null entries; the single-item getters answer the first
 * entry of the list, or null when it is empty.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/View.h"

namespace ui {
namespace {

// A null item becomes an empty list, so setting a null single item clears that side instead of
// storing a null entry.
std::vector<std::shared_ptr<BarButtonItem>> single(std::shared_ptr<BarButtonItem> item) {
    if (!item) return {};
    return {std::move(item)};
}

} // namespace

void NavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { setLeftBarButtonItems(single(std::move(item))); }

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    // Nulls are removed so a non-empty list never yields a null from front(); for example, {null,
    // b} is stored as {b}.
    std::erase(items, nullptr);
    left_ = std::move(items);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setRightBarButtonItems(single(std::move(item)));
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    std::erase(items, nullptr);
    right_ = std::move(items);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    backItem_ = std::move(item);
    changed();
}

// With no handler set, a change is stored silently.
void NavigationItem::changed() const {
    if (changed_) changed_();
}

} // namespace ui
