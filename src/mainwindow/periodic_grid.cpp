#include "periodic_grid.h"

namespace molvara {

namespace {

constexpr int GridLeft = 6360;
constexpr int GridTop = 1440;
constexpr int LanthanideRowTop = 5400;
constexpr int ActinideRowTop = 5880;

constexpr FontSpec ButtonFont{"Times New Roman", 9.75, true};

} // namespace

TwipsRect gridCellRect(int row, int column)
{
    int top = GridTop + GridPitch * (row - 1);
    if (row == LanthanideRow)
        top = LanthanideRowTop;
    else if (row == ActinideRow)
        top = ActinideRowTop;
    return {GridLeft + GridPitch * (column - 1), top, GridButtonSize, GridButtonSize};
}

std::vector<ControlDeclaration> gridButtonDeclarations()
{
    std::vector<ControlDeclaration> buttons;
    int tabIndex = 0;
    for (const ElementEntry& element : elementTable()) {
        ControlDeclaration d;
        d.name = element.key;
        d.kind = ControlKind::Button;
        d.rect = gridCellRect(element.row, element.column);
        d.text = element.caption();
        d.background = familyColour(element.family);
        d.font = ButtonFont;
        d.toolTip = element.text(ElementField::AtomicName);
        d.tabIndex = tabIndex++;
        buttons.push_back(d);
    }

    const auto placeholder = [](const char* name, int row, ColourValue colour) {
        ControlDeclaration d;
        d.name = name;
        d.kind = ControlKind::Button;
        d.rect = gridCellRect(row, 3);
        d.text = " ";
        d.background = colour;
        d.font = ButtonFont;
        d.flags = Disabled;
        return d;
    };
    buttons.push_back(placeholder("Command68", 6, 0x80FFFF));
    buttons.push_back(placeholder("Command52", 7, 0xFFC0FF));
    return buttons;
}

} // namespace molvara
