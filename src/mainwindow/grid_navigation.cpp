#include "grid_navigation.h"

#include "ui/face_button.h"

#include <QKeyEvent>
#include <algorithm>

namespace molvara {

namespace {

constexpr int RowCount = ActinideRow;
constexpr int ColumnCount = 18;
constexpr std::size_t NoElement = ElementCount;

// The element in each cell of the grid, NoElement where a cell holds none.
using Cells = std::array<std::array<std::size_t, ColumnCount + 1>, RowCount + 1>;

const Cells& cells()
{
    static const Cells grid = [] {
        Cells made;
        for (auto& row : made)
            row.fill(NoElement);
        for (std::size_t i = 0; i < ElementCount; ++i)
            made[std::size_t(elementTable()[i].row)][std::size_t(elementTable()[i].column)] = i;
        return made;
    }();
    return grid;
}

// The first element from (row, column) on, stepping by (rowStep, columnStep), the start excluded.
std::size_t firstAlong(int row, int column, int rowStep, int columnStep)
{
    for (row += rowStep, column += columnStep;
         row >= 1 && row <= RowCount && column >= 1 && column <= ColumnCount;
         row += rowStep, column += columnStep) {
        const std::size_t found = cells()[std::size_t(row)][std::size_t(column)];
        if (found != NoElement)
            return found;
    }
    return NoElement;
}

} // namespace

std::size_t gridNeighbour(std::size_t from, GridMove move)
{
    const ElementEntry& element = elementTable()[from];
    std::size_t to = NoElement;
    switch (move) {
    case GridMove::Up:
        to = firstAlong(element.row, element.column, -1, 0);
        break;
    case GridMove::Down:
        to = firstAlong(element.row, element.column, 1, 0);
        break;
    case GridMove::Left:
        to = firstAlong(element.row, element.column, 0, -1);
        break;
    case GridMove::Right:
        to = firstAlong(element.row, element.column, 0, 1);
        break;
    case GridMove::RowStart:
        to = firstAlong(element.row, 0, 0, 1);
        break;
    case GridMove::RowEnd:
        to = firstAlong(element.row, ColumnCount + 1, 0, -1);
        break;
    case GridMove::FirstElement:
        to = 0;
        break;
    case GridMove::LastElement:
        to = firstAlong(7, ColumnCount + 1, 0, -1);
        break;
    }
    return to == NoElement ? from : to;
}

std::optional<GridMove> gridMoveFor(const QKeyEvent& event)
{
    const bool control = event.modifiers() & Qt::ControlModifier;
    if (event.modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Up:
        return control ? std::nullopt : std::optional(GridMove::Up);
    case Qt::Key_Down:
        return control ? std::nullopt : std::optional(GridMove::Down);
    case Qt::Key_Left:
        return control ? std::nullopt : std::optional(GridMove::Left);
    case Qt::Key_Right:
        return control ? std::nullopt : std::optional(GridMove::Right);
    case Qt::Key_Home:
        return control ? GridMove::FirstElement : GridMove::RowStart;
    case Qt::Key_End:
        return control ? GridMove::LastElement : GridMove::RowEnd;
    default:
        return std::nullopt;
    }
}

GridKeyboard::GridKeyboard(const std::array<FaceButton*, ElementCount>& buttons, QObject* parent)
    : QObject(parent), m_buttons(buttons)
{
    for (FaceButton* button : m_buttons)
        button->installEventFilter(this);
}

bool GridKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const std::optional<GridMove> move = gridMoveFor(*static_cast<QKeyEvent*>(event));
    const auto from = std::find(m_buttons.begin(), m_buttons.end(), watched);
    if (!move || from == m_buttons.end())
        return false;
    m_buttons[gridNeighbour(std::size_t(from - m_buttons.begin()), *move)]->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace molvara
