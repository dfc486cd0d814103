// The table builder shared by the three windows: one place that decides how a designed label,
// text box, button, picture or line looks, so that every window draws them alike.
#include "LayoutTable.hpp"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QValidator>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Fonts.hpp"

namespace kolvaron {

namespace {

// The length limit counts UTF-16 units, so a character outside the BMP typed or pasted at the
// limit would be cut in half. A box must only ever hold whole characters: such an edit is
// refused like any other character past the limit.
class WholeCharacters : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (input[i].isHighSurrogate() && i + 1 < input.size() &&
                input[i + 1].isLowSurrogate()) {
                ++i;
            } else if (input[i].isSurrogate()) {
                return Invalid;
            }
        }
        return Acceptable;
    }
};

constexpr int MaxInputLength = 6;

// Painted rather than a QFrame line: a QFrame's shadow styles draw two-tone or 2-pixel lines.
class LineControl : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::WindowText));
    }
};

QString Utf8(const char* text) { return text == nullptr ? QString() : QString::fromUtf8(text); }

// A picture that remembers its resource: a window dragged from a laptop panel to an ordinary
// monitor (or back) changes its pixel ratio, and the picture then takes its source anew.
// A picture outside its window's current area (the calculator's evaluation photos while the
// window is compact) is not decoded until it comes into view, is painted or is asked for.
class PictureControl : public ClickableLabel {
  public:
    PictureControl(QWidget* parent, QString path, bool stretched)
        : ClickableLabel(parent), path_(std::move(path)), stretched_(stretched) {
        setScaledContents(stretched);
    }

    void ChoosePixmapIfInView() {
        const QWidget* window = parentWidget();
        if (window == nullptr || window->rect().intersects(geometry())) {
            ChoosePixmap();
        }
    }

    void ChoosePixmap() {
        const qreal ratio = devicePixelRatio();
        const QSize box = stretched_ ? size() : QSize();
        if (ratio == ratio_ && box == box_) {
            return;
        }
        ratio_ = ratio;
        box_ = box;
        const QPixmap pixmap = PicturePixmap(path_, ratio, box);
        if (!pixmap.isNull()) {
            setPixmap(pixmap);
        }
    }

  protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            case QEvent::DevicePixelRatioChange:
#endif
                ChoosePixmapIfInView();
                break;
            default:
                break;
        }
        return ClickableLabel::event(event);
    }

    void resizeEvent(QResizeEvent* event) override {
        ClickableLabel::resizeEvent(event);
        ChoosePixmapIfInView();
    }

    // The last word: whatever changed the ratio without telling this widget, the picture is
    // never painted from a source chosen for another ratio.
    void paintEvent(QPaintEvent* event) override {
        ChoosePixmap();
        ClickableLabel::paintEvent(event);
    }

  private:
    QString path_;
    bool stretched_;
    qreal ratio_ = 0;
    QSize box_;
};

// The twice-as-large variant that may lie beside a picture, in either of the formats the
// resources use, or an empty string.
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

QRect LineRect(const ControlSpec& row) {
    const int x1 = TwipsToPixels(row.left);
    const int y1 = TwipsToPixels(row.top);
    const int x2 = TwipsToPixels(row.width);
    const int y2 = TwipsToPixels(row.height);
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    return QRect(left, top, std::max(1, std::abs(x2 - x1)), std::max(1, std::abs(y2 - y1)));
}

QWidget* MakeControl(QWidget* parent, const ControlSpec& row) {
    switch (row.kind) {
        case ControlKind::Label: {
            auto* label = new ClickableLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setText(Utf8(row.text));
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setAutoFillBackground(false);
            label->setContentsMargins(0, 0, 0, 0);
            label->setMargin(0);
            label->setIndent(0);
            label->setFocusPolicy(Qt::NoFocus);
            SetTextColour(label, DesignColour(row.colour, label->palette()));
            return label;
        }
        case ControlKind::Value: {
            // The value labels read as fields rather than as text: white, sunken, numbers to the
            // right.
            auto* value = new ValueLabel(parent);
            value->setTextFormat(Qt::PlainText);
            value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            value->setLineWidth(1);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setIndent(3);
            value->setWordWrap(false);
            value->setFocusPolicy(Qt::NoFocus);
            QPalette palette = value->palette();
            palette.setColor(QPalette::Window, palette.color(QPalette::Base));
            value->setPalette(palette);
            value->setAutoFillBackground(true);
            SetTextColour(value, DesignColour(row.colour, value->palette()));
            return value;
        }
        case ControlKind::TextBox: {
            auto* box = new QLineEdit(parent);
            box->setMaxLength(MaxInputLength);
            box->setValidator(new WholeCharacters(box));
            return box;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(Utf8(row.text), parent);
            // Enter presses the focused button, as on the Windows desktop; outside a dialog that
            // never makes a button the default, so Enter in a text box still presses nothing.
            button->setAutoDefault(true);
            button->setDefault(false);
            return button;
        }
        case ControlKind::Picture:
        case ControlKind::StretchedPicture: {
            auto* picture = new PictureControl(parent, Utf8(row.text),
                                               row.kind == ControlKind::StretchedPicture);
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            picture->setContentsMargins(0, 0, 0, 0);
            picture->setFocusPolicy(Qt::NoFocus);
            return picture;
        }
        case ControlKind::Line: {
            auto* line = new LineControl(parent);
            line->setFocusPolicy(Qt::NoFocus);
            return line;
        }
    }
    return nullptr;
}

}  // namespace

int TwipsToPixels(int twips) {
    // Integer arithmetic: no floating-point doubt about which side a value falls on.
    const int magnitude = (2 * std::abs(twips) + TwipsPerPixel) / (2 * TwipsPerPixel);
    return twips < 0 ? -magnitude : magnitude;
}

QRect TwipsToPixels(int left, int top, int width, int height) {
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    return QRect(x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y);
}

namespace {

// The logical size of a picture from its header, without decoding it.
QSize PictureSize(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    return size.isValid() ? size : QPixmap(path).size();
}

QPixmap DoubleSizePixmap(const QString& path) {
    QPixmap twice(path);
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
        return twice.isNull() ? QPixmap(path) : twice;
    }

    const QSize device = (QSizeF(logical) * devicePixelRatio).toSize();
    QPixmap source = twicePath.isEmpty() ? QPixmap() : DoubleSizePixmap(twicePath);
    if (source.isNull()) {
        source = QPixmap(path);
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

// The program icon's drawn sizes, each decoded only when a window asks for it and not kept:
// the window system holds its own copy of what it was given, and the 256-pixel size alone
// would otherwise stay in memory as a quarter of a megabyte.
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
    return pixmap;
}

void LoadPictures(const QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (auto* picture = dynamic_cast<PictureControl*>(label)) {
            picture->ChoosePixmap();
        }
    }
}

void PrepareOutOfView(QWidget* window) {
    const qreal ratio = window->devicePixelRatio();
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden() || control->geometry().intersects(window->rect()) ||
            control->size().isEmpty()) {
            continue;
        }
        // The format of the window's own picture, so that the glyphs cached are the ones the
        // window will draw. A stretched picture keeps its scaled copy for its box and ratio.
        QImage scratch((QSizeF(control->size()) * ratio).toSize(), QImage::Format_RGB32);
        scratch.setDevicePixelRatio(ratio);
        control->render(&scratch, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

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

QFont DesignFont(double pointSize, bool bold) {
    RegisterDesignFonts();
    static const bool tahoma = HaveTahoma();
    QFont font(QStringLiteral("Tahoma"));
    if (!tahoma) {
        // DejaVu Sans, the usual fallback, runs so much wider than Tahoma that captions are cut
        // off in their designed boxes; its condensed face is close to Tahoma's widths.
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setStretch(QFont::Condensed);
    }
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QColor DesignColour(TextColour colour, const QPalette& palette) {
    switch (colour) {
        case TextColour::ButtonText:
            return palette.color(QPalette::ButtonText);
        case TextColour::WindowText:
            return palette.color(QPalette::WindowText);
        case TextColour::Orange:
            return QColor(255, 128, 0);
        case TextColour::HighlightedText:
            return palette.color(QPalette::HighlightedText);
    }
    return palette.color(QPalette::ButtonText);
}

void SetTextColour(QWidget* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QColor TextColourOf(const QWidget* label) { return label->palette().color(QPalette::WindowText); }

QRect GeometryInTwips(const QWidget* control) {
    const QRect box = control->geometry();
    return QRect(box.x() * TwipsPerPixel, box.y() * TwipsPerPixel, box.width() * TwipsPerPixel,
                 box.height() * TwipsPerPixel);
}

QWidget* BuildControl(QWidget* parent, const ControlSpec& row) {
    QWidget* control = MakeControl(parent, row);
    control->setObjectName(Utf8(row.name));
    control->setFont(DesignFont(row.pointSize, row.bold));
    control->setGeometry(row.kind == ControlKind::Line
                             ? LineRect(row)
                             : TwipsToPixels(row.left, row.top, row.width, row.height));
    if (auto* picture = dynamic_cast<PictureControl*>(control)) {
        picture->ChoosePixmapIfInView();
    }
    if (row.tooltip != nullptr) {
        control->setToolTip(Utf8(row.tooltip));
        control->setAccessibleDescription(Utf8(row.tooltip));
    }
    control->show();
    return control;
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (onClick && event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (onClick && event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        event->accept();
        if (rect().contains(event->position().toPoint())) {
            // A copy: the handler may close the window and with it this label.
            const std::function<void()> handler = onClick;
            handler();
        }
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ValueLabel::Show(const QString& value) {
    setText(value);
    Name();
}

void ValueLabel::SetReaderWords(QString caption, QString unit) {
    caption_ = std::move(caption);
    unit_ = std::move(unit);
    Name();
}

void ValueLabel::Name() {
    setAccessibleName(text().isEmpty() ? caption_
                                       : caption_ + QLatin1Char(' ') + text() +
                                             QLatin1Char(' ') + unit_);
}

void OnClick(QWidget* control, std::function<void()> handler) {
    if (auto* label = dynamic_cast<ClickableLabel*>(control)) {
        label->onClick = std::move(handler);
    }
}

QWidget* FindControl(const QWidget* parent, const QString& name) {
    return parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

}  // namespace kolvaron
