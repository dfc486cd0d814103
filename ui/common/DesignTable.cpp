// The part of building a design table that needs no window type: painting order by layer, the
// focus order, and the screen-reader names that come from caption labels.
#include "common/DesignTable.hpp"

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kolvaron {

namespace {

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
