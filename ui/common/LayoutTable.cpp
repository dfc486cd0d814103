// The table builder shared by the three windows: one place that decides how a designed label,
// text box, button, picture or line looks, so that every window draws them alike.
#include "LayoutTable.hpp"

#include <QEvent>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Fonts.hpp"

namespace kolvaron {

namespace {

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
class PictureControl : public ClickableLabel {
  public:
    PictureControl(QWidget* parent, QString path, bool stretched)
        : ClickableLabel(parent), path_(std::move(path)), stretched_(stretched) {
        setScaledContents(stretched);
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
                ChoosePixmap();
                break;
            default:
                break;
        }
        return ClickableLabel::event(event);
    }

    void resizeEvent(QResizeEvent* event) override {
        ClickableLabel::resizeEvent(event);
        ChoosePixmap();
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

QRect LineRect(const ControlSpec& spec) {
    const int x1 = TwipsToPixels(spec.left);
    const int y1 = TwipsToPixels(spec.top);
    const int x2 = TwipsToPixels(spec.width);
    const int y2 = TwipsToPixels(spec.height);
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    return QRect(left, top, std::max(1, std::abs(x2 - x1)), std::max(1, std::abs(y2 - y1)));
}

QWidget* MakeControl(QWidget* parent, const ControlSpec& spec) {
    switch (spec.kind) {
        case ControlKind::Label: {
            auto* label = new ClickableLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setText(Utf8(spec.text));
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setAutoFillBackground(false);
            label->setContentsMargins(0, 0, 0, 0);
            label->setMargin(0);
            label->setIndent(0);
            label->setFocusPolicy(Qt::NoFocus);
            SetTextColour(label, DesignColour(spec.colour, label->palette()));
            return label;
        }
        case ControlKind::TextBox: {
            auto* box = new QLineEdit(parent);
            box->setMaxLength(MaxInputLength);
            return box;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(Utf8(spec.text), parent);
            // Enter in a text box must press nothing: no button may ever become the default.
            button->setAutoDefault(false);
            button->setDefault(false);
            return button;
        }
        case ControlKind::Picture:
        case ControlKind::StretchedPicture: {
            auto* picture = new PictureControl(parent, Utf8(spec.text),
                                               spec.kind == ControlKind::StretchedPicture);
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

QPixmap PicturePixmap(const QString& path, qreal devicePixelRatio, QSize stretchedBox) {
    const QPixmap single(path);
    if (single.isNull()) {
        return single;
    }
    QPixmap twice;
    if (devicePixelRatio > 1) {
        const QString twicePath = DoubleSizePath(path);
        if (!twicePath.isEmpty() && twice.load(twicePath)) {
            twice.setDevicePixelRatio(2);
        }
    }

    if (stretchedBox.isValid()) {
        // The label scales smoothly to its device pixels itself; it only needs enough of them.
        const QSize needed = (QSizeF(stretchedBox) * devicePixelRatio).toSize();
        const bool singleSuffices =
            single.width() >= needed.width() && single.height() >= needed.height();
        return singleSuffices || twice.isNull() ? single : twice;
    }

    const QSize logical = single.size();
    const QSize device = (QSizeF(logical) * devicePixelRatio).toSize();
    const QPixmap& source = twice.isNull() ? single : twice;
    if (source.size() == device) {
        return source;
    }
    // Painted 1:1 onto device pixels afterwards: at 1.5 a painter would otherwise shrink the
    // @2x file by dropping pixels, and enlarge a 1x file into blocks.
    QPixmap scaled = source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(qreal(device.width()) / logical.width());
    return scaled;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const char* file : {":/pictures/P1.ico", ":/pictures/P1@2x.png", ":/icons/kolvaron-48.png",
                             ":/icons/kolvaron-128.png", ":/icons/kolvaron-256.png"}) {
        if (QFile::exists(QLatin1String(file))) {
            icon.addFile(QLatin1String(file));
        }
    }
    return icon;
}

QFont DesignFont(double pointSize, bool bold) {
    RegisterDesignFonts();
    QFont font(QStringLiteral("Tahoma"));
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

std::vector<QWidget*> BuildControls(QWidget* parent, std::span<const ControlSpec> table) {
    std::vector<QWidget*> built;
    built.reserve(table.size());
    for (const ControlSpec& spec : table) {
        QWidget* control = MakeControl(parent, spec);
        control->setObjectName(Utf8(spec.name));
        control->setFont(DesignFont(spec.pointSize, spec.bold));
        control->setGeometry(spec.kind == ControlKind::Line
                                 ? LineRect(spec)
                                 : TwipsToPixels(spec.left, spec.top, spec.width, spec.height));
        if (auto* picture = dynamic_cast<PictureControl*>(control)) {
            picture->ChoosePixmap();
        }
        if (spec.tooltip != nullptr) {
            control->setToolTip(Utf8(spec.tooltip));
            control->setAccessibleDescription(Utf8(spec.tooltip));
        }
        control->show();
        built.push_back(control);
    }
    return built;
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

void OnClick(QWidget* control, std::function<void()> handler) {
    if (auto* label = dynamic_cast<ClickableLabel*>(control)) {
        label->onClick = std::move(handler);
    }
}

QWidget* FindControl(const QWidget* parent, const QString& name) {
    return parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

}  // namespace kolvaron
