/*
 * Registers with the table, under the row's reuse identifier, a factory that builds a plain
 * unselectable cell whose text label shows the localized loading text, 13-point grey and centred.
 */
#include "screens/invest/QVLoadingRow.h"

#include "platform/base/StringTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

void QVLoadingRow::registerIn(ui::TableView& tableView) {
    tableView.registerCell(reuseIdentifier, [] {
        auto cell = std::make_shared<ui::TableViewCell>(reuseIdentifier);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::none);
        const auto& text = cell->textLabel();
        text->setText(base::localized("str_loading_more"));
        text->setFont(ui::Font::system(13));
        text->setTextColor(ui::Color::grayColor());
        text->setTextAlignment(ui::TextAlignment::center);
        return cell;
    });
}
