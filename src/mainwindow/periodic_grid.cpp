/*
 * Places the element buttons on the periodic grid and builds their declarations. gridCellRect
 * turns a table row and column into a rect. gridButtonDeclarations walks the element table,
 * slipping each f-block placeholder in where it falls in top-then-left order, and counts tab
 * indices up from 0 over the element buttons alone.
 */
#include "periodic_grid.h"

#include <array>

namespace molvara {

namespace {

constexpr int GridLeft = 6360;
constexpr int GridTop = 1440;
constexpr int LanthanideRowTop = 5400;
constexpr int ActinideRowTop = 5880;
// Where rows 6 and 7 hold the placeholders of the f-block rows.
constexpr int PlaceholderColumn = 3;

constexpr FontSpec ButtonFont{"Times New Roman", 9.75, true};

} // namespace

TwipsRect gridCellRect(int row, int column)
{
    // Row 2, column 1 gives top 1440 + 480 = 1920 and left 6360. The pitch of 480 is less than the
    // size of 495, so neighbours overlap by 15. The f-block rows take fixed tops instead.
    int top = GridTop + GridPitch * (row - 1);
    if (row == LanthanideRow)
        top = LanthanideRowTop;
    else if (row == ActinideRow)
        top = ActinideRowTop;
    return {GridLeft + GridPitch * (column - 1), top, GridButtonSize, GridButtonSize};
}

std::vector<ControlDeclaration> gridButtonDeclarations()
{
    const auto placeholder = [](const char* name, int row, ColourValue colour) {
        ControlDeclaration d;
        d.name = name;
        d.kind = ControlKind::Button;
        d.rect = gridCellRect(row, PlaceholderColumn);
        d.text = " ";
        d.background = colour;
        d.font = ButtonFont;
        d.flags = Disabled;
        return d;
    };
    // In grid order, the placeholders in their cells: each button then lies over its right and
    // lower neighbours, so that every seam shows the same edge.
    std::vector<ControlDeclaration> buttons;
    const std::array waiting = {placeholder("Command68", 6, 0x80FFFF), placeholder("Command52", 7, 0xFFC0FF)};
    auto nextWaiting = waiting.begin();
    int tabIndex = 0;
    for (const ElementEntry& element : elementTable()) {
        const TwipsRect cell = gridCellRect(element.row, element.column);
        // The row 6 placeholder sits at top 3840, left 7320, and goes in before the first element
        // whose top and left compare greater. The waiting array must stay in that order, and any
        // placeholder still waiting is added after the last element.
        while (nextWaiting != waiting.end() &&
               std::pair(nextWaiting->rect.top, nextWaiting->rect.left) < std::pair(cell.top, cell.left))
            buttons.push_back(*nextWaiting++);
        ControlDeclaration d;
        d.name = element.key;
        d.kind = ControlKind::Button;
        d.rect = cell;
        d.text = element.caption();
        d.background = familyColour(element.family);
        d.font = ButtonFont;
        d.toolTip = element.text(ElementField::AtomicName);
        d.tabIndex = tabIndex++;
        buttons.push_back(d);
    }
    buttons.insert(buttons.end(), nextWaiting, waiting.end());
    return buttons;
}

} // namespace molvara
