/*
 * Builds a window's controls from its layout table, and later rescales them for another zoom.
 * buildControls walks the rows in order: it makes each widget inside its container, registers it,
 * and applies its font, tips, accessible texts and flags. It then sets stacking and tab order from
 * the table. rezoomControls takes the same widgets, in the rows' order, and sets their fonts,
 * boxes and line ends again.
 */
#include "control_factory.h"

#include "ui/face_button.h"
#include "ui/fatal_error.h"
#include "ui/frame_control.h"
#include "ui/line_control.h"
#include "ui/measured_label.h"
#include "ui/picture_panel.h"

#include <algorithm>
#include <vector>

namespace molvara {

namespace {

QString textOf(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

void applyFont(QWidget* widget, const FontSpec& declared, qreal zoom)
{
    // A row without a family leaves the widget's font as it is, also when rezooming.
    if (!declared.family)
        return;
    QFont font(QString::fromUtf8(declared.family));
    // Point sizes scale with the zoom: 26.25 pt at zoom 0.5 becomes 13.125 pt.
    font.setPointSizeF(declared.pointSize * zoom);
    font.setBold(declared.bold);
    widget->setFont(font);
}

QWidget* containerFor(QWidget* clientArea, const BuiltControls& built, const ControlDeclaration& declaration)
{
    // Containers are looked up among the controls built so far, so a container's row has to come
    // before the rows it holds.
    return declaration.container ? built.require(declaration.container) : clientArea;
}

QWidget* makeLabel(QWidget* parent, const ControlDeclaration& d, qreal zoom)
{
    auto* label = new MeasuredLabel(textOf(d.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(((d.flags & Centred) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    // A label with a tool tip has to see the pointer; any other lets clicks through.
    label->setAttribute(Qt::WA_TransparentForMouseEvents, d.toolTip.empty());
    QPalette palette = label->palette();
    // Without a declared foreground, the label keeps its palette's window text colour.
    if (d.foreground != NoColour)
        palette.setColor(QPalette::WindowText, resolveColour(d.foreground));
    // Only an opaque label fills its background, and it uses the row's background colour; any
    // other label leaves its container's surface showing.
    if (d.flags & Opaque) {
        palette.setColor(QPalette::Window, resolveColour(d.background));
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
    label->setGeometry(twipsToPixels(d.rect, zoom));
    return label;
}

QWidget* makeButton(QWidget* parent, const ControlDeclaration& d, qreal zoom)
{
    auto* button = new FaceButton(resolveColour(d.background), parent);
    button->setText(textOf(d.text));
    button->setGeometry(twipsToPixels(d.rect, zoom));
    return button;
}

QWidget* makeLine(QWidget* parent, const ControlDeclaration& d, qreal zoom)
{
    return new LineControl(twipsToPixels(d.line.x1, d.line.y1, zoom),
                           twipsToPixels(d.line.x2, d.line.y2, zoom), resolveColour(d.foreground), parent);
}

QWidget* makeFrame(QWidget* parent, const ControlDeclaration& d, qreal zoom)
{
    auto* frame = new FrameControl(textOf(d.text), resolveColour(d.background), resolveColour(d.foreground),
                                   parent, zoom);
    frame->setGeometry(twipsToPixels(d.rect, zoom));
    return frame;
}

QWidget* makePicture(QWidget* parent, const ControlDeclaration& d, qreal zoom)
{
    auto* panel = new PicturePanel(resolveColour(d.background), parent);
    panel->setGeometry(twipsToPixels(d.rect, zoom));
    return panel;
}

QWidget* makeControl(QWidget* parent, const ControlDeclaration& d, qreal zoom)
{
    switch (d.kind) {
    case ControlKind::Label:
        return makeLabel(parent, d, zoom);
    case ControlKind::Button:
        return makeButton(parent, d, zoom);
    case ControlKind::Line:
        return makeLine(parent, d, zoom);
    case ControlKind::Picture:
        return makePicture(parent, d, zoom);
    case ControlKind::Frame:
        return makeFrame(parent, d, zoom);
    }
    // Reached only for a kind value outside the enumerators, since every case above returns.
    throw FatalError(QStringLiteral("the layout declares %1 with a kind of control Molvara cannot make")
                         .arg(textOf(d.name)));
}

// Labels and lines count as drawn on their container's surface, so they are stacked beneath its
// other children.
bool paintedOnContainer(ControlKind kind)
{
    return kind == ControlKind::Label || kind == ControlKind::Line;
}

} // namespace

void rezoomControls(std::span<QWidget* const> controls, std::span<const ControlDeclaration> declarations,
                    qreal zoom)
{
    // Rows and controls are matched by position, so the list has to be the one built from these
    // same rows, in their order.
    if (controls.size() != declarations.size())
        throw FatalError(QStringLiteral("%1 controls cannot take the places of %2 declarations")
                             .arg(controls.size())
                             .arg(declarations.size()));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlDeclaration& d = declarations[i];
        QWidget* control = controls[i];
        applyFont(control, d.font, zoom);
        switch (d.kind) {
        case ControlKind::Line:
            // The cast relies on that position: the control of a Line row was made as a
            // LineControl.
            static_cast<LineControl*>(control)->setEnds(twipsToPixels(d.line.x1, d.line.y1, zoom),
                                                        twipsToPixels(d.line.x2, d.line.y2, zoom));
            break;
        case ControlKind::Frame:
            // A frame takes the new zoom itself before its box is set.
            static_cast<FrameControl*>(control)->setZoom(zoom);
            control->setGeometry(twipsToPixels(d.rect, zoom));
            break;
        default:
            control->setGeometry(twipsToPixels(d.rect, zoom));
            break;
        }
        // Labels measure their text again once the new font and box are set.
        if (auto* label = qobject_cast<MeasuredLabel*>(control))
            label->measureAgain();
    }
}

BuiltControls buildControls(QWidget* clientArea, std::span<const ControlDeclaration> declarations, qreal zoom)
{
    BuiltControls built;
    std::vector<QWidget*> widgets;
    widgets.reserve(declarations.size());
    for (const ControlDeclaration& d : declarations) {
        QWidget* widget = makeControl(containerFor(clientArea, built, d), d, zoom);
        widget->setObjectName(QString::fromUtf8(d.name));
        // Registered before the next row is built, so later rows can name this one as their
        // container.
        built.add(widget, d.colourRole);
        applyFont(widget, d.font, zoom);
        if (!d.toolTip.empty())
            widget->setToolTip(textOf(d.toolTip));
        if (!d.accessibleName.empty())
            widget->setAccessibleName(textOf(d.accessibleName));
        if (!d.accessibleDescription.empty())
            widget->setAccessibleDescription(textOf(d.accessibleDescription));
        widget->setEnabled(!(d.flags & Disabled));
        if (d.flags & TakesFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        // Checked after TakesFocus, so a row with both flags ends up with Tab-only focus.
        if (d.flags & TabStop)
            widget->setFocusPolicy(Qt::TabFocus);
        if (d.flags & Hidden)
            widget->hide();
        widgets.push_back(widget);
    }

    // Buttons, frames and picture panels: the first declared lies on top. Labels and lines are
    // painted on their container's surface beneath those, the later declared over the earlier.
    for (std::size_t i = widgets.size(); i-- > 0;) {
        // Raising in reverse order leaves the first declared on top: for buttons A then B, B is
        // raised first and then A over it.
        if (!paintedOnContainer(declarations[i].kind))
            widgets[i]->raise();
    }
    for (std::size_t i = widgets.size(); i-- > 0;) {
        // Lowering in reverse order leaves the first declared lowest, so of labels L1 then L2, L2
        // paints over L1.
        if (paintedOnContainer(declarations[i].kind))
            widgets[i]->lower();
    }

    std::vector<std::size_t> tabStops;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        if (declarations[i].tabIndex >= 0)
            tabStops.push_back(i);
    }
    // The sort is stable, so rows with equal tab indexes keep their table order. Rows with indexes
    // 2, 0, 1 chain as the second, third, then first row.
    std::stable_sort(tabStops.begin(), tabStops.end(), [&](std::size_t a, std::size_t b) {
        return declarations[a].tabIndex < declarations[b].tabIndex;
    });
    // Each stop is chained to the next; a single stop, or none, sets no order.
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(widgets[tabStops[i - 1]], widgets[tabStops[i]]);
    return built;
}

} // namespace molvara
