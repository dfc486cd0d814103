// Pictures on the windows: which source file a picture is drawn from on a screen of a given
// pixel ratio (the 1x file or its @2x variant, scaled smoothly to the device pixels), shared
// through the pixmap cache.
#include "common/Pictures.hpp"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "HelperThreads.hpp"

namespace kolvaron {

namespace {

// Qt's own search for a twice-as-large file keeps the extension (P2@2x.jpg); the resources keep
// a lossless @2x beside a JPEG original, so both endings are looked for here.
// The twice-as-large variant that may lie beside a picture, or an empty string.
QString DoubleSizePath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > path.lastIndexOf(QLatin1Char('/')) ? path.left(dot) : path;
    for (const char* extension : {".png", ".jpg"}) {
        const QString candidate = stem + QLatin1String("@2x") + QLatin1String(extension);
        if (QFile::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

// The files decoded ahead, by path. Filled once by DecodeAhead before the first picture is
// chosen and used on the GUI thread only; the helper thread only keeps the promises.
QHash<QString, std::shared_future<QImage>>& Ahead() {
    static QHash<QString, std::shared_future<QImage>> ahead;
    return ahead;
}

const QImage* DecodedAhead(const QString& path) {
    const auto found = Ahead().constFind(path);
    return found == Ahead().constEnd() ? nullptr : &found->get();
}

// A file as a pixmap: from its image decoded ahead (which is given up then: the pixmap cache
// keeps the result), or read now.
QPixmap LoadPixmap(const QString& path) {
    if (const auto found = Ahead().find(path); found != Ahead().end()) {
        QImage image = found->get();
        Ahead().erase(found);
        if (!image.isNull()) {
            return QPixmap::fromImage(std::move(image));
        }
    }
    return QPixmap(path);
}

// The logical size of a picture from its header, without decoding it.
QSize PictureSize(const QString& path) {
    if (const QImage* decoded = DecodedAhead(path)) {
        return decoded->size();
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    return size.isValid() ? size : LoadPixmap(path).size();
}

QPixmap DoubleSizePixmap(const QString& path) {
    QPixmap twice = LoadPixmap(path);
    if (!twice.isNull()) {
        twice.setDevicePixelRatio(2);
    }
    return twice;
}

QPixmap ChooseSource(const QString& path, qreal devicePixelRatio, QSize stretchedBox) {
    const QSize logical = PictureSize(path);
    if (logical.isEmpty()) {
        return {};
    }
    const QString twicePath = devicePixelRatio > 1 ? DoubleSizePath(path) : QString();

    if (stretchedBox.isValid()) {
        // The label scales smoothly to its device pixels itself; it only needs enough of them.
        const QSize needed = (QSizeF(stretchedBox) * devicePixelRatio).toSize();
        const bool singleSuffices =
            logical.width() >= needed.width() && logical.height() >= needed.height();
        const QPixmap twice =
            singleSuffices || twicePath.isEmpty() ? QPixmap() : DoubleSizePixmap(twicePath);
        return twice.isNull() ? LoadPixmap(path) : twice;
    }

    const QSize device = (QSizeF(logical) * devicePixelRatio).toSize();
    QPixmap source = twicePath.isEmpty() ? QPixmap() : DoubleSizePixmap(twicePath);
    if (source.isNull()) {
        source = LoadPixmap(path);
    }
    if (source.size() == device) {
        return source;
    }
    // Painted 1:1 onto device pixels afterwards: at 1.5 a painter would otherwise shrink the
    // @2x file by dropping pixels, and enlarge a 1x file into blocks.
    QPixmap scaled = source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(qreal(device.width()) / logical.width());
    return scaled;
}

// Decoded as QPixmap would (the same plugin and settings), then put into the format a pixmap
// keeps: the GUI thread only wraps the result. The file's suffix names the format, so Qt loads
// only the plugin that claims it; a format given by name would be offered to every plugin in
// turn, each one loaded to be asked.
QImage DecodeForPixmap(const QString& path) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        return image;
    }
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// One file to decode ahead. A @2x file is decoded only where ChooseSource will take it: for a
// picture at its natural size, or stretched over more device pixels than the 1x file has.
struct Job {
    QString file;
    QString single;  // for a @2x file: its 1x file, decoded before it
    bool always = true;
    std::vector<QSize> boxes;  // the stretched boxes a @2x file may be wanted for
    std::promise<QImage> promise;
};

void RunJobs(std::vector<Job>& jobs, qreal devicePixelRatio) {
    QHash<QString, QSize> sizes;
    for (Job& job : jobs) {
        bool wanted = job.always;
        for (const QSize& box : job.boxes) {
            const QSize logical = sizes.value(job.single);
            const QSize needed = (QSizeF(box) * devicePixelRatio).toSize();
            wanted =
                wanted || logical.width() < needed.width() || logical.height() < needed.height();
        }
        QImage image = wanted ? DecodeForPixmap(job.file) : QImage();
        sizes.insert(job.file, image.size());
        job.promise.set_value(std::move(image));
    }
}

}  // namespace

QPixmap PicturePixmap(const QString& path, qreal devicePixelRatio, QSize stretchedBox) {
    // The tile lies six times under the calculator window and once more under each information
    // window: it is decoded, and at a fractional ratio scaled, only once.
    const QString key = QStringLiteral("kolvaron/%1@%2/%3x%4")
                            .arg(path)
                            .arg(devicePixelRatio)
                            .arg(stretchedBox.width())
                            .arg(stretchedBox.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    pixmap = ChooseSource(path, devicePixelRatio, stretchedBox);
    if (!pixmap.isNull()) {
        QPixmapCache::insert(key, pixmap);
    }
    // What was read ahead and not taken (a 1x file needed only for its size) is not kept.
    Ahead().remove(path);
    Ahead().remove(DoubleSizePath(path));
    return pixmap;
}

DecodingAhead::~DecodingAhead() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

DecodingAhead DecodeAhead(const std::vector<PictureUse>& uses, qreal devicePixelRatio) {
    PrepareImageReadingOnHelperThreads();
    // The 1x files first: a @2x file's job needs the size of its 1x file.
    std::vector<Job> jobs;
    QHash<QString, std::size_t> doubles;
    for (const PictureUse& use : uses) {
        if (!Ahead().contains(use.path) && QFile::exists(use.path)) {
            jobs.push_back({use.path, {}, true, {}, {}});
            Ahead().insert(use.path, jobs.back().promise.get_future().share());
        }
    }
    for (const PictureUse& use : uses) {
        const QString twicePath = devicePixelRatio > 1 ? DoubleSizePath(use.path) : QString();
        if (twicePath.isEmpty() || (Ahead().contains(twicePath) && !doubles.contains(twicePath))) {
            continue;
        }
        if (!doubles.contains(twicePath)) {
            doubles.insert(twicePath, jobs.size());
            jobs.push_back({twicePath, use.path, false, {}, {}});
            Ahead().insert(twicePath, jobs.back().promise.get_future().share());
        }
        Job& job = jobs[doubles.value(twicePath)];
        if (use.stretchedBox.isValid()) {
            job.boxes.push_back(use.stretchedBox);
        } else {
            job.always = true;
        }
    }
    return DecodingAhead(std::thread(
        [jobs = std::move(jobs), devicePixelRatio]() mutable { RunJobs(jobs, devicePixelRatio); }));
}

}  // namespace kolvaron
