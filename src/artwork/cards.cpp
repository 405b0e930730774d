/*
 * Builds the block charts and the About card as data, measures where each text goes, and paints
 * them. blockChart and aboutCard fill a CardDesign with sizes, a ground and text blocks.
 * layoutCard walks the blocks top to bottom from Margin, adding each block's spaceBefore and then
 * its measured height, and places the mark in the visible area's bottom right corner. paintCard
 * hands a painting routine to paintScaled, which paints the ground, lays the card out again and
 * draws each block into the rectangle at the same index. The wrap width for numbered items is
 * computed in both layoutCard and paintText, so the two must stay in step.
 */
#include "cards.h"

#include "artwork/pictures.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace molvara {

namespace {

constexpr qreal Margin = 14;
constexpr qreal NumberGap = 6;
// boundedTo takes the smaller of each side, so a chart's visible size is min(350, 353) by min(539,
// 545), that is 350 x 539, the whole chart.
const QSize ChartSize(350, 539);
const QSize ChartPanel(353, 545);

QFont font(const char* family, qreal pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont f(QString::fromUtf8(family));
    // Fractional sizes are cut to whole pixels, so 18.7 becomes 18.
    f.setPixelSize(int(pixelSize));
    f.setWeight(weight);
    return f;
}

// One chart's text as literals: a heading, a paragraph and a list whose items are numbered from 1.
struct Chart
{
    const char* heading;
    const char* paragraph;
    std::vector<const char*> items;
    bool parenthesised; // "1)" rather than "1."
};

Chart chartOf(Block block)
{
    switch (block) {
    case Block::S:
        return {"S-BLOCK ELEMENTS",
                "The s-block elements are those in which the last electron enters the s subshell of the "
                "outermost energy level. The block holds groups IA and IIA. Their general electron "
                "configuration is ns1-2, where n is the number of the outermost shell.",
                {"They are soft metals.", "They are highly electropositive.",
                 "They have low ionisation energies.", "They are very reactive and form ionic compounds.",
                 "They show the oxidation state +1 or +2.", "They are good reducing agents."},
                false};
    case Block::P:
        return {"P-BLOCK ELEMENTS",
                "The p-block elements are those in which the last electron enters the p subshell of the "
                "outermost energy level. Helium (1s2) is the exception: it has no p electron, yet it stands "
                "with the noble gases. The block holds groups IIIA, IVA, VA, VIA, VIIA and VIIIA. Their "
                "general electron configuration is ns2 np1-6, where n is the number of the outermost shell.",
                {"They show variable oxidation states.", "They form ionic as well as covalent compounds.",
                 "Most of them are non-metals.", "Most of them gain electrons readily.",
                 "Most of them form acidic oxides."},
                false};
    case Block::D:
        return {"D-BLOCK ELEMENTS",
                "The d-block elements are those in which the last electron enters the d subshell of the "
                "penultimate energy level. Their general valence-shell configuration is (n-1)d1-10 ns1-2, "
                "with one exception, palladium, whose configuration is 4d10 5s0. The block holds groups "
                "IIIB, IVB, VB, VIB, VIIB and VIIIB, with IB and IIB.",
                {"They form ionic as well as covalent compounds.",
                 "Most of them are hard metals with high melting points.",
                 "They show variable oxidation states.", "Most of them are paramagnetic.",
                 "Most of them are good catalysts."},
                true};
    case Block::F:
        return {"F-BLOCK ELEMENTS",
                "The f-block elements are those in which the last electron enters the f subshell of the "
                "anti-penultimate shell, the third from outside. Their general configuration is "
                "(n-2)f1-14 (n-1)d0-1 ns2. They form two series placed at the bottom of the periodic table: "
                "the lanthanides, which follow lanthanum (57La), and the actinides, which follow actinium "
                "(89Ac).",
                {"They show variable oxidation states.", "They have high densities.",
                 "They have high melting points.", "Most of them form coloured compounds.",
                 "All the elements of the actinide series are radioactive."},
                true};
    }
    // Reached only for a value outside the four enumerators; the chart then has no items.
    return {};
}

// The mark has an outline, so layoutCard and paintText treat it as a single unwrapped line
// measured by its own advance.
CardText productMark(qreal pixelSize)
{
    CardText mark;
    mark.text = QStringLiteral("MOLVARA");
    mark.font = font("Impact", pixelSize, QFont::Bold);
    mark.fill = QColor(220, 20, 20);
    mark.outline = QColor(60, 0, 0);
    mark.outlineWidth = 1;
    return mark;
}

QString numberOf(int index, bool parenthesised)
{
    // For example, (3, true) gives "3)" and (3, false) gives "3.".
    return QString::number(index) + (parenthesised ? QStringLiteral(")") : QStringLiteral("."));
}

qreal textWidthOf(const CardDesign& design, const CardText& block)
{
    // On a chart this is 350 - 28 = 322 for the heading and paragraph, and 322 - 14 = 308 for the
    // indented list items.
    return design.visibleSize.width() - 2 * Margin - block.indent;
}

// The height a block's text takes when wrapped at blanks to the given width.
QRectF wrappedBounds(const CardText& block, qreal width)
{
    const QFontMetricsF metrics(block.font);
    // The 10000-unit height is only a bound, so that the width alone decides the wrapping; the
    // returned height is that of all the wrapped lines.
    return metrics.boundingRect(QRectF(0, 0, width, 10000), int(block.alignment) | Qt::TextWordWrap,
                                block.text);
}

void paintGround(QPainter& painter, const CardDesign& design)
{
    // The ground covers the full size, beyond the visible size that the text keeps to.
    const QRectF area(QPointF(0, 0), design.size);
    if (design.ground == CardGround::Cream) {
        painter.fillRect(area, QColor(252, 245, 222));
        return;
    }
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, QColor(22, 110, 130));
    gradient.setColorAt(1, QColor(40, 160, 140));
    painter.fillRect(area, gradient);
    // Light diagonal streaks across the ground.
    painter.save();
    // The streaks run past the card on both sides; the clip keeps them within its laid-out
    // rectangle.
    painter.setClipRect(area);
    // Each streak is a 45-degree line from (offset, height) to (offset + height, 0), spaced 23
    // units apart. Starting at -height lets the first streaks reach the top-left corner. Alpha
    // cycles 28, 42, 56 and width cycles 2 to 5, so for i = 5 the alpha is 56 and the width is 3.
    for (int offset = -design.size.height(), i = 0; offset < design.size.width(); offset += 23, ++i) {
        painter.setPen(QPen(QColor(255, 255, 255, 28 + (i % 3) * 14), 2 + (i % 4)));
        painter.drawLine(QPointF(offset, design.size.height()), QPointF(offset + design.size.height(), 0));
    }
    painter.restore();
}

void paintText(QPainter& painter, const CardText& block, const QRectF& rect)
{
    if (block.outline.isValid()) {
        // Outlined text is a path, one line at a time, so it stays sharp at any scale.
        const QFontMetricsF metrics(block.font);
        QPainterPath path;
        // The baseline is the rectangle's top plus the ascent; alignment and width are ignored,
        // because layoutCard already centred the rectangle by the text's advance.
        path.addText(rect.left(), rect.top() + metrics.ascent(), block.font, block.text);
        paintOutlinedText(painter, path, block.fill,
                          QPen(block.outline, block.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                          OutlinePlace::OverFill);
        return;
    }
    painter.setFont(block.font);
    painter.setPen(block.fill);
    if (!block.number.isEmpty()) {
        // Sized for "00)" so that numbers of up to two digits line up. It must match the width
        // layoutCard subtracts, or the wrapped text overflows or falls short of its measured
        // height.
        const qreal numberWidth =
            QFontMetricsF(block.font).horizontalAdvance(QStringLiteral("00)")) + NumberGap;
        painter.drawText(QRectF(rect.left(), rect.top(), numberWidth, rect.height()),
                         Qt::AlignLeft | Qt::AlignTop, block.number);
        // The item's text wraps to the right of the number column and is always left-aligned,
        // whatever the block's alignment.
        painter.drawText(rect.adjusted(numberWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         block.text);
        return;
    }
    painter.drawText(rect, int(block.alignment) | Qt::AlignTop | Qt::TextWordWrap, block.text);
}

} // namespace

CardDesign blockChart(Block block)
{
    const Chart chart = chartOf(block);
    CardDesign design;
    design.size = ChartSize;
    // The visible size limits the text width and the mark's place; see the constants above.
    design.visibleSize = ChartSize.boundedTo(ChartPanel);
    design.ground = CardGround::Cream;

    CardText heading;
    heading.text = QString::fromUtf8(chart.heading);
    // The heading has an outline, so it is laid out as one line centred by its advance and is
    // never wrapped.
    heading.font = font("Impact", 34, QFont::Bold);
    heading.fill = QColor(215, 0, 0);
    heading.outline = QColor(40, 0, 0);
    heading.outlineWidth = 1.5;
    heading.alignment = Qt::AlignHCenter;
    heading.spaceBefore = 6;
    design.blocks.push_back(heading);

    CardText paragraph;
    paragraph.text = QString::fromUtf8(chart.paragraph);
    paragraph.font = font("Times New Roman", 15);
    paragraph.fill = QColor(40, 30, 30);
    paragraph.alignment = Qt::AlignHCenter;
    paragraph.spaceBefore = 14;
    design.blocks.push_back(paragraph);

    int index = 1;
    for (const char* item : chart.items) {
        CardText line;
        line.text = QString::fromUtf8(item);
        line.font = font("Times New Roman", 15, QFont::DemiBold);
        line.fill = QColor(107, 84, 20);
        line.indent = 14;
        // The first item stands 16 units below the paragraph; later items are 6 apart.
        line.spaceBefore = index == 1 ? 16 : 6;
        line.number = numberOf(index++, chart.parenthesised);
        design.blocks.push_back(line);
    }
    // At 18 px, the mark sits inside the 350 x 539 visible area, Margin from the right and Margin
    // / 2 from the bottom.
    design.mark = productMark(18);
    return design;
}

static CardText centredLine(const QString& text, const QFont& font, const QColor& fill, qreal spaceBefore)
{
    CardText line;
    line.text = text;
    line.font = font;
    line.fill = fill;
    line.alignment = Qt::AlignHCenter;
    line.spaceBefore = spaceBefore;
    return line;
}

CardDesign aboutCard()
{
    CardDesign design;
    design.size = QSize(396, 594);
    // Narrower and shorter than the card: the text is centred in 393 - 28 = 365 units, while the
    // streaked ground fills all 396 x 594. The mark's text stays empty, so the card has no mark.
    design.visibleSize = QSize(393, 561);
    design.ground = CardGround::StreakedBlueGreen;

    design.blocks.push_back(
        centredLine(QStringLiteral("QUILLMOOR"), font("Old English Text MT", 46), Qt::black, 26));
    CardText product =
        centredLine(QStringLiteral("Molvara"), font("Impact", 104, QFont::Bold), QColor(250, 250, 240), 90);
    // The outline makes this block a single line placed by its own advance, like a chart heading.
    product.outline = QColor(10, 30, 40);
    product.outlineWidth = 3;
    design.blocks.push_back(product);

    // The names are the card's own, not anyone's; the addresses are at a reserved example domain.
    const QColor purple(72, 20, 90);
    design.blocks.push_back(centredLine(QStringLiteral("Designed by Ada Fennick and Tomas Rell"),
                                        font("Dancing Script", 22, QFont::Bold), purple, 110));
    design.blocks.push_back(centredLine(QStringLiteral("ada@example.org, tomas@example.org, www.example.org"),
                                        font("Dancing Script", 17, QFont::Bold), purple, 12));
    return design;
}

CardLayout layoutCard(const CardDesign& design)
{
    CardLayout layout;
    // Positions run in laid-out units. For a chart the heading's top is 14 + 6 = 20, and each
    // later block starts below the previous one's height plus its own spaceBefore.
    qreal y = Margin;
    for (const CardText& block : design.blocks) {
        y += block.spaceBefore;
        const qreal width = textWidthOf(design, block);
        qreal height = 0;
        // An outlined block never wraps: its height is one line of its font.
        if (block.outline.isValid()) {
            // One line, placed by its own width so that the rectangle is where the ink goes.
            const QFontMetricsF metrics(block.font);
            const qreal advance = metrics.horizontalAdvance(block.text);
            const qreal left = Margin + block.indent +
                               ((block.alignment & Qt::AlignHCenter) ? (width - advance) / 2 : qreal(0));
            // The rectangle is as wide as the ink, not the column, so paintText can draw from its
            // left edge.
            layout.blocks.emplace_back(left, y, advance, metrics.height());
            y += metrics.height();
            continue;
        }
        if (!block.number.isEmpty()) {
            const qreal numberWidth =
                QFontMetricsF(block.font).horizontalAdvance(QStringLiteral("00)")) + NumberGap;
            // The wrap width here is the one paintText uses for the item's text beside its number.
            height = wrappedBounds(block, width - numberWidth).height();
        } else {
            height = wrappedBounds(block, width).height();
        }
        // The rectangle spans the number column too; paintText splits it again.
        layout.blocks.emplace_back(Margin + block.indent, y, width, height);
        y += height;
    }
    // With empty text there is no mark, and layout.mark stays a null rectangle.
    if (!design.mark.text.isEmpty()) {
        const QFontMetricsF metrics(design.mark.font);
        const QSizeF size(metrics.horizontalAdvance(design.mark.text), metrics.height());
        // Right-aligned and bottom-aligned within the visible size. On a chart the mark's left is
        // 350 - 14 - width and its top is 539 - 7 - height.
        layout.mark = QRectF(QPointF(design.visibleSize.width() - Margin - size.width(),
                                     design.visibleSize.height() - Margin / 2 - size.height()),
                             size);
    }
    return layout;
}

QImage paintCard(const CardDesign& design, qreal scale)
{
    // The image's ground is transparent, but paintGround covers the card's whole size. Only the
    // fraction of a rounded-up last row or column past the scaled card stays uncovered.
    return paintScaled(design.size, scale, QImage::Format_ARGB32_Premultiplied, Qt::transparent, "card",
                       [&design](QPainter& painter) {
                           painter.setRenderHint(QPainter::Antialiasing);
                           painter.setRenderHint(QPainter::TextAntialiasing);
                           paintGround(painter, design);
                           // Measured under the scaled painter in laid-out units, so the layout is
                           // the same at every scale.
                           const CardLayout layout = layoutCard(design);
                           // layoutCard adds exactly one rectangle per block, so index i matches
                           // in both vectors.
                           for (std::size_t i = 0; i < design.blocks.size(); ++i)
                               paintText(painter, design.blocks[i], layout.blocks[i]);
                           if (!design.mark.text.isEmpty())
                               paintText(painter, design.mark, layout.mark);
                       });
}

} // namespace molvara
