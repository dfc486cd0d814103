// The part of building a design table that needs no window type: one place that decides how a
// designed label, text box, button, picture or line looks, so that every window draws them
// alike, the conversion of twips to pixels their boxes go through, painting order by layer,
// the focus order, and the screen-reader names that come from caption labels.
#include "common/DesignTable.hpp"

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QValidator>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

bool TakesFocus(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) != nullptr ||
           qobject_cast<const QPushButton*>(control) != nullptr;
}

// A caption read as a name: "Anmischdauer*:" is read "Anmischdauer".
QString CaptionWords(const BuiltControls& built, const RowFacts& row) {
    QStringList words;
    for (const char* name : row.namedAfter) {
        if (name == nullptr) {
            continue;
        }
        auto* caption = qobject_cast<QLabel*>(built.At(name));
        if (caption == nullptr) {
            ControlOfWrongKind(built.At(name));
        }
        QString text = caption->text();
        while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('*'))) {
            text.chop(1);
        }
        words << text;
    }
    return words.join(QLatin1Char(' '));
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

void ControlOfWrongKind(const QWidget* control) {
    std::fprintf(stderr, "Kolvaron: design row %s does not fit the member or caption it names\n",
                 control->objectName().toUtf8().constData());
    std::abort();
}

void BuiltControls::Add(const char* name, QWidget* control) {
    controls_.emplace_back(name, control);
}

QWidget* BuiltControls::At(std::string_view name) const {
    for (const auto& [key, control] : controls_) {
        if (key == name) {
            return control;
        }
    }
    std::fprintf(stderr, "Kolvaron: no design row named %.*s\n", static_cast<int>(name.size()),
                 name.data());
    std::abort();
}

void ArrangeDesign(const BuiltControls& built,
                   const std::vector<std::pair<QWidget*, const RowFacts*>>& rows) {
    // Raising in order leaves the last raised on top: layer by layer, table order within each,
    // then everything that takes the focus.
    for (Layer layer : {Layer::Ground, Layer::Beneath, Layer::Normal, Layer::Over}) {
        for (const auto& [control, row] : rows) {
            if (row->layer == layer && !TakesFocus(control)) {
                control->raise();
            }
        }
    }
    for (const auto& [control, row] : rows) {
        if (TakesFocus(control)) {
            control->raise();
        }
    }

    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (const auto& [control, row] : rows) {
        if (row->tab > 0) {
            focusOrder.emplace_back(row->tab, control);
        }
        control->setEnabled(row->enabled);
    }
    std::sort(focusOrder.begin(), focusOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < focusOrder.size(); ++i) {
        QWidget::setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);
    }

    for (const auto& [control, row] : rows) {
        if (row->namedAfter[0] == nullptr) {
            continue;
        }
        const QString caption = CaptionWords(built, *row);
        if (auto* value = dynamic_cast<ValueLabel*>(control)) {
            const auto* unit =
                row->unit != nullptr ? qobject_cast<QLabel*>(built.At(row->unit)) : nullptr;
            value->SetReaderWords(caption, unit != nullptr ? unit->text() : QString());
        } else {
            control->setAccessibleName(caption);
            if (row->namedAfter[1] == nullptr) {
                qobject_cast<QLabel*>(built.At(row->namedAfter[0]))->setBuddy(control);
            }
        }
    }
}

}  // namespace kolvaron
