#pragma once

// How like a picture at one scale is to the same picture at scale 1 shrunk or enlarged to its
// size: what a window drawn smaller or larger as a whole must show.

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>

namespace molvara::test {

struct Likeness
{
    // The mean difference of a channel over all pixels, 0 to 255.
    qreal mean = 0;
    // The largest difference of a channel between the mean colours of two blocks at the same place
    // in both pictures, blocks of about 8 pixels of the scale-1 picture each way: text in another
    // place, of another size or cut off shows here.
    qreal worstBlock = 0;
    QPoint worstBlockAt; // in pixels of the scaled picture

    QString describe() const
    {
        return QStringLiteral("mean difference %1, worst block %2 at %3,%4")
            .arg(mean, 0, 'f', 2)
            .arg(worstBlock, 0, 'f', 1)
            .arg(worstBlockAt.x())
            .arg(worstBlockAt.y());
    }
};

// `picture` against `atScaleOne` scaled smoothly to its size, `scale` being how many of its pixels
// a pixel of `atScaleOne` takes. Both are taken as opaque.
inline Likeness likeness(const QImage& picture, const QImage& atScaleOne, qreal scale)
{
    const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
    QImage expected = atScaleOne.convertToFormat(QImage::Format_RGB32)
                          .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGB32);
    const auto channels = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    Likeness result;
    qint64 total = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            total += channels(s[x], e[x]);
    }
    result.mean = qreal(total) / (3.0 * shown.width() * shown.height());

    const int block = std::max(2, int(std::lround(8 * scale)));
    for (int top = 0; top + block <= shown.height(); top += block) {
        for (int left = 0; left + block <= shown.width(); left += block) {
            qint64 sum[2][3] = {};
            for (int y = top; y < top + block; ++y) {
                const auto* s = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
                const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
                for (int x = left; x < left + block; ++x) {
                    sum[0][0] += qRed(s[x]);
                    sum[0][1] += qGreen(s[x]);
                    sum[0][2] += qBlue(s[x]);
                    sum[1][0] += qRed(e[x]);
                    sum[1][1] += qGreen(e[x]);
                    sum[1][2] += qBlue(e[x]);
                }
            }
            for (int c = 0; c < 3; ++c) {
                const qreal difference = qreal(std::abs(sum[0][c] - sum[1][c])) / (block * block);
                if (difference > result.worstBlock) {
                    result.worstBlock = difference;
                    result.worstBlockAt = QPoint(left, top);
                }
            }
        }
    }
    return result;
}

} // namespace molvara::test
