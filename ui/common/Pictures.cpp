// Pictures on the windows: which source file a picture is drawn from on a screen of a given
// pixel ratio (the 1x file or its @2x variant, scaled smoothly to the device pixels), shared
// through the pixmap cache, and the helper thread that prepares the opening window's pictures.
#include "common/Pictures.hpp"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>
#include <future>
#include <utility>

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

// What was prepared ahead under key, as a pixmap, or a null pixmap. The image is given up: the
// pixmap cache keeps the result.
QPixmap TakeAhead(const QString& key) {
    if (const auto found = Ahead().find(key); found != Ahead().end()) {
        QImage image = found->get();
        Ahead().erase(found);
        if (!image.isNull()) {
            return QPixmap::fromImage(std::move(image));
        }
    }
    return {};
}

// A file as a pixmap: from its image decoded ahead, or read now.
QPixmap LoadPixmap(const QString& path) {
    QPixmap pixmap = TakeAhead(path);
    return pixmap.isNull() ? QPixmap(path) : pixmap;
}

// A picture as used at a ratio, for the pixmap cache and for what is prepared ahead.
QString UseKey(const QString& path, qreal devicePixelRatio, QSize stretchedBox) {
    return QStringLiteral("%1@%2/%3x%4")
        .arg(path)
        .arg(devicePixelRatio)
        .arg(stretchedBox.width())
        .arg(stretchedBox.height());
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

// One file to decode ahead, or one stretched picture to scale. A @2x file is decoded only where
// ChooseSource will take it: for a picture at its natural size, or stretched over more device
// pixels than the 1x file has.
struct Job {
    QString file;              // the file, or for a stretched picture its 1x file
    QString single;            // for a @2x file: its 1x file, decoded before it
    bool always = true;        // for a @2x file: wanted whatever the boxes
    std::vector<QSize> boxes;  // the stretched boxes a @2x file may be wanted for
    QSize stretchedBox;        // valid for a stretched picture: the box it is scaled to
    std::promise<QImage> promise;
};

bool Covers(QSize available, QSize needed) {
    return available.width() >= needed.width() && available.height() >= needed.height();
}

void RunJobs(std::vector<Job>& jobs, qreal devicePixelRatio) {
    QHash<QString, QImage> decoded;
    for (Job& job : jobs) {
        QImage image;
        if (job.stretchedBox.isValid()) {
            // Scaled as the label would scale it in its first paint (the smallest source with
            // enough pixels, smoothly onto the box's device pixels), so that it only draws.
            const QSize needed = (QSizeF(job.stretchedBox) * devicePixelRatio).toSize();
            const QImage single = decoded.value(job.file);
            const QImage twice = decoded.value(DoubleSizePath(job.file));
            const QImage& source = Covers(single.size(), needed) || twice.isNull() ? single : twice;
            if (!source.isNull()) {
                image = source.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                image.setDevicePixelRatio(devicePixelRatio);
            }
        } else {
            bool wanted = job.always;
            for (const QSize& box : job.boxes) {
                const QSize needed = (QSizeF(box) * devicePixelRatio).toSize();
                wanted = wanted || !Covers(decoded.value(job.single).size(), needed);
            }
            image = wanted ? DecodeForPixmap(job.file) : QImage();
            decoded.insert(job.file, image);
        }
        job.promise.set_value(std::move(image));
    }
}

}  // namespace

QPixmap PicturePixmap(const QString& path, qreal devicePixelRatio, QSize stretchedBox) {
    // The tile lies six times under the calculator window and once more under each information
    // window: it is decoded, and at a fractional ratio scaled, only once.
    const QString use = UseKey(path, devicePixelRatio, stretchedBox);
    const QString key = QStringLiteral("kolvaron/") + use;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    // A stretched picture prepared ahead comes scaled to its box already.
    pixmap = stretchedBox.isValid() ? TakeAhead(use) : QPixmap();
    if (pixmap.isNull()) {
        pixmap = ChooseSource(path, devicePixelRatio, stretchedBox);
    }
    if (!pixmap.isNull()) {
        QPixmapCache::insert(key, pixmap);
    }
    // What was read ahead and not taken (a 1x file needed only for its size) is not kept.
    Ahead().remove(path);
    Ahead().remove(DoubleSizePath(path));
    return pixmap;
}

DecodingAhead::DecodingAhead(std::unique_ptr<QThread> thread) : thread_(std::move(thread)) {
    thread_->start();
}

DecodingAhead::DecodingAhead(DecodingAhead&&) noexcept = default;

DecodingAhead::~DecodingAhead() {
    if (thread_) {
        thread_->wait();
    }
}

DecodingAhead DecodeAhead(const std::vector<PictureUse>& uses, qreal devicePixelRatio) {
    // The 1x files first: a @2x file's job needs the size of its 1x file.
    std::vector<Job> jobs;
    QHash<QString, std::size_t> doubles;
    for (const PictureUse& use : uses) {
        if (!Ahead().contains(use.path) && QFile::exists(use.path)) {
            jobs.push_back({use.path, {}, true, {}, {}, {}});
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
            jobs.push_back({twicePath, use.path, false, {}, {}, {}});
            Ahead().insert(twicePath, jobs.back().promise.get_future().share());
        }
        Job& job = jobs[doubles.value(twicePath)];
        if (use.stretchedBox.isValid()) {
            job.boxes.push_back(use.stretchedBox);
        } else {
            job.always = true;
        }
    }
    // The image plugins themselves are loaded here, on the GUI thread, one per format. Qt lists
    // the plugin folder the first time it reads an image, and on Windows it filters the listing
    // with a QRegularExpression, whose JIT stack lives in a thread_local: mingw-w64 frees a
    // thread's emulated thread_local storage before running its destructors, so a helper that
    // matched one crashed as it ended (and loaded there, a plugin also hung the program's end).
    QHash<QString, bool> loaded;
    for (const Job& job : jobs) {
        const QString suffix = job.file.mid(job.file.lastIndexOf(QLatin1Char('.')));
        if (!loaded.contains(suffix)) {
            loaded.insert(suffix, QImageReader(job.file).canRead());
        }
    }
    // Last, each stretched picture scaled from what was decoded for it.
    for (const PictureUse& use : uses) {
        const QString key = UseKey(use.path, devicePixelRatio, use.stretchedBox);
        if (use.stretchedBox.isValid() && Ahead().contains(use.path) && !Ahead().contains(key)) {
            jobs.push_back({use.path, {}, true, {}, use.stretchedBox, {}});
            Ahead().insert(key, jobs.back().promise.get_future().share());
        }
    }
    // A thread of Qt's own rather than one Qt has to adopt.
    return DecodingAhead(std::unique_ptr<QThread>(
        QThread::create([jobs = std::move(jobs), devicePixelRatio]() mutable {
            RunJobs(jobs, devicePixelRatio);
        })));
}

}  // namespace kolvaron
