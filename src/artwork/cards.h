#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

namespace molvara {

// The block charts and the About card are painted from data by one routine: a ground, then
// text blocks laid out top to bottom, then a mark in the bottom right corner.

enum class CardGround
{
    Cream,
    StreakedBlueGreen
};

struct CardText
{
    QString text;
    QFont font;
    QColor fill;
    QColor outline; // invalid: no outline
    qreal outlineWidth = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal indent = 0;      // from the left margin
    qreal spaceBefore = 0; // above the block
    QString number;        // a list item's number ("1.", "2)"); the text hangs beside it
};

struct CardDesign
{
    QSize size;
    // The part of the picture its panel shows; every text keeps inside it.
    QSize visibleSize;
    CardGround ground = CardGround::Cream;
    std::vector<CardText> blocks;
    CardText mark; // bottom right; empty text: none
};

struct CardLayout
{
    std::vector<QRectF> blocks; // where each block's text is drawn, numbers included
    QRectF mark;
};

enum class Block
{
    S,
    P,
    D,
    F
};

CardDesign blockChart(Block block);
CardDesign aboutCard();

CardLayout layoutCard(const CardDesign& design);
// Painted `scale` times as large (a screen's device pixel ratio times its window's zoom), text
// included, so that it is sharp on any screen and the same card at any size.
QImage paintCard(const CardDesign& design, qreal scale = 1.0);

} // namespace molvara
