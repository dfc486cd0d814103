// The program icon: every drawn size the resources hold, each decoded only when a title bar or
// task bar asks for it.
#include "common/ProgramIcon.hpp"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <utility>
#include <vector>

namespace kolvaron {

namespace {

// The program icon's drawn sizes, each decoded only when a window asks for it and not kept:
// the window system holds its own copy of what it was given. Qt's own icon (addFile with each
// size) keeps every size it once decoded, and X11 asks for all of them at the first show: in
// bench/startup.py that is 0.6 MiB more resident memory at the first paint, at the same
// start-up time.
class ProgramIconEngine : public QIconEngine {
  public:
    struct Source {
        int size;  // the file's width and height, as its name or format says
        QString path;
    };

    explicit ProgramIconEngine(std::vector<Source> sources) : sources_(std::move(sources)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const Source* source = Best(size);
        return source == nullptr ? QSize() : Fitted(QSize(source->size, source->size), size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const Source* source = Best(size);
        if (source == nullptr) {
            return {};
        }
        QImage image = QImageReader(source->path).read();
        if (image.isNull()) {
            return {};
        }
        const QSize fitted = Fitted(image.size(), size);
        if (image.size() != fitted) {
            image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1;
        QPixmap drawn = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        drawn.setDevicePixelRatio(ratio);
        const QSize logical = (QSizeF(drawn.size()) / ratio).toSize();
        QRect target(QPoint(), logical);
        target.moveCenter(rect.center());
        painter->drawPixmap(target, drawn);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const Source& source : sources_) {
                sizes.append(QSize(source.size, source.size));
            }
        }
        return sizes;
    }

    QString key() const override { return QStringLiteral("KolvaronProgramIcon"); }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    bool isNull() override { return sources_.empty(); }

  private:
    ProgramIconEngine(const ProgramIconEngine&) = default;

    // The smallest drawn size that fills the request, else the largest there is.
    const Source* Best(const QSize& size) const {
        const Source* best = nullptr;
        for (const Source& source : sources_) {
            const bool fills = source.size >= size.width() && source.size >= size.height();
            const bool bestFills =
                best != nullptr && best->size >= size.width() && best->size >= size.height();
            if (best == nullptr || (fills && (!bestFills || source.size < best->size)) ||
                (!fills && !bestFills && source.size > best->size)) {
                best = &source;
            }
        }
        return best;
    }

    static QSize Fitted(QSize available, const QSize& requested) {
        if (available.width() > requested.width() || available.height() > requested.height()) {
            available.scale(requested, Qt::KeepAspectRatio);
        }
        return available;
    }

    std::vector<Source> sources_;
};

}  // namespace

QIcon ProgramIcon() {
    std::vector<ProgramIconEngine::Source> sources;
    for (const auto& [size, file] :
         {std::pair{32, ":/pictures/P1.ico"}, std::pair{64, ":/pictures/P1@2x.png"},
          std::pair{48, ":/icons/kolvaron-48.png"}, std::pair{128, ":/icons/kolvaron-128.png"},
          std::pair{256, ":/icons/kolvaron-256.png"}}) {
        const QString path = QLatin1String(file);
        if (QFile::exists(path)) {
            sources.push_back({size, path});
        }
    }
    return sources.empty() ? QIcon() : QIcon(new ProgramIconEngine(std::move(sources)));
}

}  // namespace kolvaron
