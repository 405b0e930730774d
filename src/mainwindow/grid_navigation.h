#pragma once

#include "catalogue/element_table.h"

#include <QObject>
#include <array>
#include <cstddef>
#include <optional>

class QKeyEvent;

namespace molvara {

class FaceButton;

// The moves the keyboard makes in the periodic grid.
enum class GridMove
{
    Up,
    Down,
    Left,
    Right,
    RowStart,
    RowEnd,
    FirstElement,
    LastElement
};

// The element a move leads to from element `from` (both indices into the element table): the
// next element in the move's direction, over the gaps and the placeholders, the f-block rows
// below row 7. Where a move leads to no element, such as past either end of a row, it stays.
std::size_t gridNeighbour(std::size_t from, GridMove move);

// Arrows, Home and End (with Ctrl: the first and last element); nothing for other keys.
std::optional<GridMove> gridMoveFor(const QKeyEvent& event);

// Moves the keyboard focus between the element buttons by the grid, not by the tab order.
class GridKeyboard : public QObject
{
    Q_OBJECT

public:
    GridKeyboard(const std::array<FaceButton*, ElementCount>& buttons, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const std::array<FaceButton*, ElementCount>& m_buttons;
};

} // namespace molvara
