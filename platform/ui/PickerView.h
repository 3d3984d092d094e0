#pragma once

#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// Columns of titled rows, one row chosen in each. A column with rows starts
// on row 0; one without rows has no chosen row (-1).
class PickerView : public View {
public:
    static constexpr double defaultRowHeight = 32;

    PickerView() : PickerView(Rect{}) {}
    explicit PickerView(const Rect& frame);

    std::shared_ptr<PickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    std::size_t numberOfComponents();
    std::size_t numberOfRows(std::size_t component);
    double rowHeight(std::size_t component);
    // The row's title; the empty text when the delegate gives none.
    std::string title(std::size_t row, std::size_t component);

    // Moves the column to the row (held to the column's rows); the delegate
    // hears nothing.
    void selectRow(std::int64_t row, std::size_t component, bool animated);
    // The chosen row, -1 when the column has none.
    std::int64_t selectedRow(std::size_t component);

    // Asks the counts again; chosen rows past the end move to the last row.
    void reloadAllComponents();
    void reloadComponent(std::size_t component);

    // A person turns the column to the row and lets go (the picker driver).
    bool pick(std::size_t row, std::size_t component);
    // A person turns the column by `rows` (down the list when positive,
    // held to its rows): the wheel of a mouse, the arrow keys. False when
    // the column stays where it is.
    bool turn(std::int64_t rows, std::size_t component);

    // A finger drags a column up or down, a row at a time, and what it
    // lets go on is chosen; a tap on a row around the chosen one turns the
    // column to it.
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // Each column as a wheel: the chosen row (its label) between two lines,
    // the rows around it paler the farther they are.
    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    void reloadIfNeeded();
    void refreshTitles();
    void placeTitles();
    // The column under a point of the view, when there is one.
    std::optional<std::size_t> componentAt(Point p);

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<std::size_t> rows_;
    std::vector<std::int64_t> selected_;
    std::vector<std::shared_ptr<View>> labels_;
    bool needsReload_ = true;
    struct Drag {
        std::size_t component;
        Point start;
        std::int64_t startRow;
        bool moved = false;
    };
    std::optional<Drag> drag_;
    // The row a drag has the column on with the finger at p.
    std::int64_t draggedRow(const Drag& drag, Point p);
};

} // namespace ui
