// Building controls from table rows, shared by the three windows: one place that decides how a
// designed label, text box, button, picture or line looks, so that every window draws them
// alike, and the conversion of twips to pixels their boxes go through.
#include "LayoutTable.hpp"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QValidator>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "WrappedCaption.hpp"
#include "common/Pictures.hpp"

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
            QLabel* picture =
                MakePicture(parent, Utf8(row.text), row.kind == ControlKind::StretchedPicture);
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
    ChoosePictureIfInView(control);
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

void ClickableLabel::paintEvent(QPaintEvent* event) {
    // Disabled text keeps the style's own drawing (etched on Windows).
    if (textFormat() == Qt::PlainText && wordWrap() && isEnabled() && pixmap().isNull() &&
        !text().isEmpty()) {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        if (DrawWrappedCaption(painter, contentsRect(), text(), font(), alignment())) {
            return;
        }
    }  // the painter ends here: QLabel paints with one of its own
    QLabel::paintEvent(event);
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
    setAccessibleName(text().isEmpty()
                          ? caption_
                          : caption_ + QLatin1Char(' ') + text() + QLatin1Char(' ') + unit_);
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
