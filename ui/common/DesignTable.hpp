// A window's design as one table: a typed row per control with everything about it (designer
// name, kind, text, box in twips, font, colour, tooltip, focus position, what a screen reader
// calls it, the window member that keeps it and its click handler), and the builder that makes
// the controls from the rows once and arranges them. A row that names a member or handler the
// window lacks does not compile; one whose member has another type than its kind stops the
// program when the window is built, which every window test does.
#pragma once

#include <QFont>
#include <QPushButton>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/Controls.hpp"
#include "common/DesignStyle.hpp"
#include "common/Pictures.hpp"

class QWidget;

namespace kolvaron {

inline constexpr int TwipsPerPixel = 15;

// Twips to device-independent pixels: 15 twips a pixel, to the nearest pixel, halves away
// from zero (3369 -> 225, 6501 -> 433).
int TwipsToPixels(int twips);
// A box in twips as pixels. The edges are converted, not the sizes, so that boxes which touch
// in twips still touch in pixels.
QRect TwipsToPixels(int left, int top, int width, int height);

enum class ControlKind { Label, Value, TextBox, Button, Picture, StretchedPicture, Line };

struct ControlSpec {
    const char* name;  // designer name, "Label4(10)" for array members; becomes objectName
    ControlKind kind;
    const char* text;  // caption, or the picture's resource path for pictures; "" for lines
    int left, top, width, height;  // twips; for a line: x1, y1, x2, y2
    double pointSize = 8.25;
    bool bold = false;
    TextColour colour = TextColour::ButtonText;
    const char* tooltip = nullptr;
};

// What each kind becomes:
//   Label            ClickableLabel: plain text, transparent, word-wrapped, top-left, clipped
//   Value            ValueLabel: a result, read as a field (white, sunken, to the right)
//   TextBox          QLineEdit, at most 6 characters
//   Button           QPushButton, bold as designed, never a default button
//   Picture          PictureControl showing the picture at its natural size from the top-left
//   StretchedPicture PictureControl with the picture scaled to fill the box exactly
// Both picture kinds take the sharpest source for the screen they are on (see PicturePixmap)
// and choose again when the window moves to a screen with another pixel ratio.
//   Line             LineControl, one pixel in the window-text colour; a horizontal line covers
//                    the pixels from x1 up to, not including, x2 (a vertical one likewise in y)
// A picture whose resource is missing shows nothing.
//
// Builds the control of a row as the last child of parent, so that it paints over the earlier
// ones (raise() afterwards where a window needs another order).
QWidget* BuildControl(QWidget* parent, const ControlSpec& row);

// Where a control lies among the labels, lines and pictures of its window: the layers paint in
// this order, and within a layer the rows paint in table order. Text boxes and buttons always
// lie above all of them.
enum class Layer { Ground, Beneath, Normal, Over };

// Stops the program: a row keeps its control in a member of another type than its kind.
[[noreturn]] void ControlOfWrongKind(const QWidget* control);

// What every row holds besides its look: the parts of it the builder needs no window type for.
struct RowFacts {
    int tab = 0;  // position in the focus order, from 1; 0 for none
    Layer layer = Layer::Normal;
    bool enabled = true;
    // The caption labels (designer names) a screen reader names the control after, and for a
    // value label the label of its unit.
    std::array<const char*, 2> namedAfter{};
    const char* unit = nullptr;
};

template <class Window>
struct DesignRow : ControlSpec, RowFacts {
    using Click = void (Window::*)();
    using Keeper = void (*)(Window&, QWidget*);

    Keeper keep = nullptr;
    Click click = nullptr;

    constexpr DesignRow Bold() const {
        return With([](DesignRow& r) { r.bold = true; });
    }
    constexpr DesignRow Points(double points) const {
        return With([points](DesignRow& r) { r.pointSize = points; });
    }
    constexpr DesignRow Colour(TextColour colour) const {
        return With([colour](DesignRow& r) { r.colour = colour; });
    }
    constexpr DesignRow Tip(const char* tooltip) const {
        return With([tooltip](DesignRow& r) { r.tooltip = tooltip; });
    }
    constexpr DesignRow Tab(int position) const {
        return With([position](DesignRow& r) { r.tab = position; });
    }
    constexpr DesignRow In(Layer layer) const {
        return With([layer](DesignRow& r) { r.layer = layer; });
    }
    constexpr DesignRow Disabled() const {
        return With([](DesignRow& r) { r.enabled = false; });
    }
    constexpr DesignRow NamedAfter(const char* caption, const char* second = nullptr) const {
        return With([=](DesignRow& r) { r.namedAfter = {caption, second}; });
    }
    constexpr DesignRow Unit(const char* unitLabel) const {
        return With([unitLabel](DesignRow& r) { r.unit = unitLabel; });
    }
    constexpr DesignRow OnClick(Click handler) const {
        return With([handler](DesignRow& r) { r.click = handler; });
    }
    // The window member the built control goes into: Keep<&Form1::Command1>(), or for a member
    // of a control array Keep<&Form3::Label2, 4>().
    template <auto Member>
    constexpr DesignRow Keep() const {
        return With([](DesignRow& r) { r.keep = &KeepInto<Member>; });
    }
    template <auto Member, std::size_t Index>
    constexpr DesignRow Keep() const {
        return With([](DesignRow& r) { r.keep = &KeepAt<Member, Index>; });
    }

  private:
    template <class F>
    constexpr DesignRow With(F change) const {
        DesignRow row = *this;
        change(row);
        return row;
    }

    template <class T>
    static T* Checked(QWidget* control) {
        auto* typed = dynamic_cast<T*>(control);
        if (typed == nullptr) {
            ControlOfWrongKind(control);
        }
        return typed;
    }

    template <auto Member>
    static void KeepInto(Window& window, QWidget* control) {
        using Pointer = std::remove_reference_t<decltype(window.*Member)>;
        window.*Member = Checked<std::remove_pointer_t<Pointer>>(control);
    }

    template <auto Member, std::size_t Index>
    static void KeepAt(Window& window, QWidget* control) {
        auto& array = window.*Member;
        static_assert(Index < std::tuple_size_v<std::remove_reference_t<decltype(array)>>);
        using Pointer = std::remove_reference_t<decltype(array[Index])>;
        array[Index] = Checked<std::remove_pointer_t<Pointer>>(control);
    }
};

// The rows of each kind, as the design tables give them; the rest is added with the setters.
template <class Window>
struct Design {
    using Row = DesignRow<Window>;
    using K = ControlKind;

    static constexpr Row Label(const char* name, const char* text, int left, int top, int width,
                               int height) {
        return Row{{name, K::Label, text, left, top, width, height}, {}};
    }
    static constexpr Row Value(const char* name, int left, int top, int width, int height) {
        return Row{{name, K::Value, "", left, top, width, height}, {}};
    }
    static constexpr Row TextBox(const char* name, int left, int top, int width, int height) {
        return Row{{name, K::TextBox, "", left, top, width, height}, {}};
    }
    // Push buttons are bold as designed.
    static constexpr Row Button(const char* name, const char* text, int left, int top, int width,
                                int height) {
        return Row{{name, K::Button, text, left, top, width, height, 8.25, true}, {}};
    }
    static constexpr Row Picture(const char* name, const char* path, int left, int top, int width,
                                 int height) {
        return Row{{name, K::Picture, path, left, top, width, height}, {}};
    }
    static constexpr Row Stretched(const char* name, const char* path, int left, int top, int width,
                                   int height) {
        return Row{{name, K::StretchedPicture, path, left, top, width, height}, {}};
    }
    static constexpr Row Line(const char* name, int x1, int y1, int x2, int y2) {
        return Row{{name, K::Line, "", x1, y1, x2, y2}, {}};
    }
};

// The controls a table built, by designer name.
class BuiltControls {
  public:
    void Add(const char* name, QWidget* control);
    // Stops the program when the table has no such name: a row refers to a row that is not there.
    QWidget* At(std::string_view name) const;

  private:
    std::vector<std::pair<std::string_view, QWidget*>> controls_;
};

// What the builder does after each control exists: layers and painting order, the focus order,
// the enabled state, and the screen-reader names from caption labels.
void ArrangeDesign(const BuiltControls& built,
                   const std::vector<std::pair<QWidget*, const RowFacts*>>& rows);

// The pictures of rows whose boxes meet area (pixels), as their controls will show them: what a
// window shows when it opens, to be decoded ahead.
template <class Window>
std::vector<PictureUse> PicturesWithin(std::span<const DesignRow<Window>> rows, QRect area) {
    std::vector<PictureUse> uses;
    for (const DesignRow<Window>& row : rows) {
        const bool stretched = row.kind == ControlKind::StretchedPicture;
        const QRect box = TwipsToPixels(row.left, row.top, row.width, row.height);
        if ((row.kind == ControlKind::Picture || stretched) && area.intersects(box)) {
            uses.push_back({QString::fromUtf8(row.text), stretched ? box.size() : QSize()});
        }
    }
    return uses;
}

// The design fonts of rows whose boxes meet area (pixels), each once: what a window's first
// paint lays text out in, to be loaded ahead.
template <class Window>
std::vector<QFont> FontsWithin(std::span<const DesignRow<Window>> rows, QRect area) {
    std::vector<QFont> fonts;
    for (const DesignRow<Window>& row : rows) {
        const bool text = row.kind != ControlKind::Picture &&
                          row.kind != ControlKind::StretchedPicture &&
                          row.kind != ControlKind::Line;
        if (!text || !area.intersects(TwipsToPixels(row.left, row.top, row.width, row.height))) {
            continue;
        }
        const QFont font = DesignFont(row.pointSize, row.bold);
        if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) {
            fonts.push_back(font);
        }
    }
    return fonts;
}

// Builds every row as a child of window, keeps the controls in the window's members and wires
// the click handlers. Runs once, from the window's constructor.
template <class Window>
BuiltControls BuildDesign(Window* window, std::span<const DesignRow<Window>> rows) {
    BuiltControls built;
    std::vector<std::pair<QWidget*, const RowFacts*>> facts;
    facts.reserve(rows.size());
    for (const DesignRow<Window>& row : rows) {
        QWidget* control = BuildControl(window, row);
        built.Add(row.name, control);
        facts.emplace_back(control, &row);
        if (row.keep != nullptr) {
            row.keep(*window, control);
        }
        if (row.click != nullptr) {
            const auto handler = row.click;
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                QObject::connect(button, &QPushButton::clicked, window,
                                 [window, handler] { (window->*handler)(); });
            } else {
                OnClick(control, [window, handler] { (window->*handler)(); });
            }
        }
    }
    ArrangeDesign(built, facts);
    return built;
}

}  // namespace kolvaron
