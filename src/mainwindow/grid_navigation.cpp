/*
 * Turns key presses on the element buttons into focus moves. An event filter on each button maps
 * arrows, Home and End to a grid move, resolved against a table of cells built once from the
 * element table. It maps letters, digits and Backspace onto a typed search, which keeps its text
 * between keys until a pause longer than Pause or a grid move clears it. The search matches that
 * text against each element's atomic number, caption and name. Keys that neither path takes pass
 * on to the button.
 */
#include "grid_navigation.h"

#include "ui/announcement.h"
#include "ui/face_button.h"

#include <QKeyEvent>
#include <algorithm>
#include <chrono>

namespace molvara {

namespace {

constexpr int RowCount = ActinideRow;
constexpr int ColumnCount = 18;
// One past the last table index, so it can never be taken for an element.
constexpr std::size_t NoElement = ElementCount;

// The element in each cell of the grid, NoElement where a cell holds none.
using Cells = std::array<std::array<std::size_t, ColumnCount + 1>, RowCount + 1>;

const Cells& cells()
{
    // Built once, on first use; row 0 and column 0 stay NoElement, so the table's 1-based
    // positions index the arrays directly.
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
    // Steps before looking, so the start cell is never returned; leaving the 1..RowCount,
    // 1..ColumnCount bounds ends the scan with NoElement.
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
        // Starting at column 0, outside the grid, makes column 1 the first cell checked; RowEnd
        // likewise starts at ColumnCount + 1 so that column 18 is checked first.
        to = firstAlong(element.row, 0, 0, 1);
        break;
    case GridMove::RowEnd:
        to = firstAlong(element.row, ColumnCount + 1, 0, -1);
        break;
    case GridMove::FirstElement:
        to = 0;
        break;
    case GridMove::LastElement:
        // Scans row 7 from its right end, so the last element is that row's rightmost one, not the
        // last table index.
        to = firstAlong(7, ColumnCount + 1, 0, -1);
        break;
    }
    // A direction with no element keeps the focus where it is, as Left from a row's first element
    // does.
    return to == NoElement ? from : to;
}

std::optional<GridMove> gridMoveFor(const QKeyEvent& event)
{
    const bool control = event.modifiers() & Qt::ControlModifier;
    // Any modifier besides Ctrl and Keypad (keypad arrows carry Keypad) rejects the key, so
    // Shift+Up is no move.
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

std::optional<std::size_t> elementNamedBy(const QString& typed)
{
    if (typed.isEmpty())
        return std::nullopt;
    const auto textOf = [](std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).trimmed();
    };
    bool isNumber = false;
    // Text that parses as an integer matches atomic numbers only; "07" parses to 7 and finds the
    // same element as "7".
    const int number = typed.toInt(&isNumber);
    std::optional<std::size_t> byName;
    int byNameNumber = 0;
    for (std::size_t i = 0; i < ElementCount; ++i) {
        const ElementEntry& element = elementTable()[i];
        const int atomicNumber =
            textOf(element.text(ElementField::AtomicNumber)).remove(QLatin1Char(':')).trimmed().toInt();
        if (isNumber) {
            if (atomicNumber == number)
                return i;
            continue;
        }
        // A caption match returns at once, even after a name prefix was kept at an earlier index,
        // so a caption always beats a name.
        if (textOf(element.caption()).compare(typed, Qt::CaseInsensitive) == 0)
            return i;
        if (textOf(element.text(ElementField::AtomicName)).startsWith(typed, Qt::CaseInsensitive) &&
            (!byName || atomicNumber < byNameNumber)) {
            byName = i;
            byNameNumber = atomicNumber;
        }
    }
    return byName;
}

qint64 steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TypedSearch::TypedSearch(MillisecondClock clock) : m_clock(std::move(clock)) {}

void TypedSearch::keyPressed()
{
    const qint64 now = m_clock();
    // Strictly more than Pause: keys at 1000 and 5000 ms continue one search, while keys at 1000
    // and 5001 ms start a new one.
    if (now - m_lastKey > Pause)
        m_typed.clear();
    m_lastKey = now;
}

std::optional<std::size_t> TypedSearch::type(const QString& key)
{
    keyPressed();
    m_typed += key;
    return elementNamedBy(m_typed);
}

std::optional<std::size_t> TypedSearch::erase()
{
    keyPressed();
    m_typed.chop(1);
    return elementNamedBy(m_typed);
}

void TypedSearch::end()
{
    m_typed.clear();
}

QString noElementMatches(const QString& typed)
{
    return QStringLiteral("No element matches %1.").arg(typed);
}

bool typesIntoSearch(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    // Exactly one character; Shift is not checked, so capitals type too.
    return text.size() == 1 && text.front().isLetterOrNumber();
}

GridKeyboard::GridKeyboard(const std::array<FaceButton*, ElementCount>& buttons, Announcement* announcement,
                           QObject* parent, MillisecondClock clock)
    : QObject(parent), m_buttons(buttons), m_announcement(announcement), m_search(std::move(clock))
{
    // Every button is dereferenced here, so none may be null.
    for (FaceButton* button : m_buttons)
        button->installEventFilter(this);
}

bool GridKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto from = std::find(m_buttons.begin(), m_buttons.end(), watched);
    if (from == m_buttons.end())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (const std::optional<GridMove> move = gridMoveFor(key)) {
        // A grid move drops the typed text, so typing after it starts a new search.
        m_search.end();
        m_buttons[gridNeighbour(std::size_t(from - m_buttons.begin()), *move)]->setFocus(Qt::TabFocusReason);
        // Returning true consumes the key, so the button never sees it.
        return true;
    }
    std::optional<std::size_t> found;
    if (key.key() == Qt::Key_Backspace && !(key.modifiers() & ~Qt::KeypadModifier))
        found = m_search.erase();
    else if (typesIntoSearch(key))
        found = m_search.type(key.text());
    else
        return false;
    // Other keys, Space, Enter and Tab among them, returned false above and reach the button as
    // usual.
    if (found)
        m_buttons[*found]->setFocus(Qt::TabFocusReason);
    else if (!m_search.typed().isEmpty())
        m_announcement->announce(noElementMatches(m_search.typed()));
    return true;
}

} // namespace molvara
