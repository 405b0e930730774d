#pragma once

#include "catalogue/element_table.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>

class QKeyEvent;

namespace molvara {

class Announcement;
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

// The element that typed text names (an index into the element table): its symbol in any case,
// the start of its name, or its atomic number. A symbol comes before a name that begins with the
// text ("co" is cobalt, "cop" copper); of several names, the element of the lowest number.
std::optional<std::size_t> elementNamedBy(const QString& typed);

// Milliseconds from any fixed start.
using MillisecondClock = std::function<qint64()>;
qint64 steadyMilliseconds();

// The letters and digits typed in a row. A pause of more than Pause starts a new search: long
// enough to hear a screen reader say the element found before typing on.
class TypedSearch
{
public:
    explicit TypedSearch(MillisecondClock clock = steadyMilliseconds);

    // The element that the text typed so far, and then this key's, names.
    std::optional<std::size_t> type(const QString& key);

    // Backspace: the element that the text typed so far, less its last character, names.
    std::optional<std::size_t> erase();

    // A move of the focus by other keys ends the text typed so far.
    void end();

    // The text the search has now, empty once a pause or a move has ended it.
    QString typed() const { return m_typed; }

    static constexpr qint64 Pause = 4000;

private:
    // Starts the text anew after a pause, and counts this key as the last.
    void keyPressed();

    MillisecondClock m_clock;
    QString m_typed;
    qint64 m_lastKey = 0;
};

// What the announcement says when the text typed names no element.
QString noElementMatches(const QString& typed);

// Whether a key press types into the search: a letter or digit, with no Ctrl or Alt (which
// keep their meanings: shortcuts and menus).
bool typesIntoSearch(const QKeyEvent& event);

// Moves the keyboard focus between the element buttons by the grid, not by the tab order, and
// to the element typed. The move is a move of the focus alone, as with the arrows: nothing is
// shown until Space or Enter. Where the text typed names no element, the focus stays and the
// announcement says so.
class GridKeyboard : public QObject
{
    Q_OBJECT

public:
    GridKeyboard(const std::array<FaceButton*, ElementCount>& buttons, Announcement* announcement,
                 QObject* parent, MillisecondClock clock = steadyMilliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<FaceButton*, ElementCount> m_buttons;
    Announcement* m_announcement;
    TypedSearch m_search;
};

} // namespace molvara
