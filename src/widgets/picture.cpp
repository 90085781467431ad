/*
 * Paints the picture at any requested size: a vertical blue gradient, a star path of eight points
 * on alternating long and short radii, and two lines of white text to its right. Every position
 * and font size is derived from the pixmap's width and height.
 */
#include "picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace lodestar {

QPixmap productPicture(const QSize& size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(12, 22, 58));
    sky.setColorAt(1, QColor(38, 74, 140));
    p.fillRect(pixmap.rect(), sky);

    // A four-pointed guiding star on the left third.
    const qreal r = size.height() * 0.32;
    const QPointF c(size.width() * 0.2, size.height() * 0.45);
    QPainterPath star;
    // Eight points at 45-degree steps start straight up at minus pi/2. Even points at full radius
    // r form the four tips, and odd ones at 0.22 r form the narrow waist. For a height of 100, r
    // is 32 and the inner points lie 7.04 from the centre.
    for (int i = 0; i < 8; ++i) {
        const qreal radius = (i % 2 == 0) ? r : r * 0.22;
        const qreal angle = M_PI / 4 * i - M_PI / 2;
        const QPointF pt(c.x() + radius * qCos(angle), c.y() + radius * qSin(angle));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 102));
    p.drawPath(star);

    p.setPen(Qt::white);
    QFont title = p.font();
    // qMax keeps small pictures legible: a height of 40 would give 8 pixels, which is raised to
    // 12.
    title.setPixelSize(qMax(12, size.height() / 5));
    title.setBold(true);
    p.setFont(title);
    const QRect textRect(size.width() * 0.38, 0, size.width() * 0.6, size.height() * 0.62);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Lodestar"));
    QFont sub = p.font();
    sub.setPixelSize(qMax(9, size.height() / 12));
    sub.setBold(false);
    p.setFont(sub);
    // The second line starts 4 pixels below the title's rectangle, in a box a quarter of the
    // height tall.
    p.drawText(QRect(textRect.left(), textRect.bottom() + 4, textRect.width(), size.height() / 4),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Search engine submission"));
    return pixmap;
}

} // namespace lodestar
