#include "app/shell/qt/PixelIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <utility>

namespace shell {
namespace {

class PixelIconEngine final : public QIconEngine {
public:
    explicit PixelIconEngine(QImage image) : m_image(std::move(image)) {}

    QIconEngine* clone() const override { return new PixelIconEngine(m_image); }
    bool isNull() override { return m_image.isNull(); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_image.size()}; }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return m_image.size().scaled(size, Qt::KeepAspectRatio).boundedTo(m_image.size() * Multiple(size));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override
    {
        if (m_image.isNull() || size.isEmpty())
            return {};
        QImage image;
        if (size.width() < m_image.width() || size.height() < m_image.height()) {
            // Smaller than drawn: nothing whole fits, so it shrinks as any icon does.
            image = m_image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        } else {
            const int k = Multiple(size);
            image = k == 1 ? m_image
                           : m_image.scaled(m_image.size() * k, Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation);
            if (image.size() != size) {
                // The rest of the room stays clear, so that the caller draws the pixels one
                // to one instead of stretching them to fill it.
                QImage room(size, QImage::Format_ARGB32_Premultiplied);
                room.fill(Qt::transparent);
                QPainter painter(&room);
                painter.drawImage((size.width() - image.width()) / 2,
                                  (size.height() - image.height()) / 2, image);
                painter.end();
                image = std::move(room);
            }
        }
        QPixmap pixmap = QPixmap::fromImage(image);
        if (mode != QIcon::Normal) {
            // Greyed when disabled, and so on: as the style makes it of any icon's pixmap.
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!generated.isNull())
                pixmap = generated;
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pixmap = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        pixmap.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), pixmap);
    }

private:
    // The largest whole multiple of the image that fits into size, at least 1.
    int Multiple(const QSize& size) const
    {
        if (m_image.isNull())
            return 1;
        return std::max(1, std::min(size.width() / m_image.width(), size.height() / m_image.height()));
    }

    QImage m_image;
};

}  // namespace

QIcon PixelIcon(const QImage& image)
{
    return QIcon(new PixelIconEngine(image));
}

}  // namespace shell
