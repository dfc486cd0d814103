// What the imprint window and the device information window share: a fixed top-level window
// without owner, its title and icon, the close button and the maker's logo as a link to the
// site root, the focus on the close button when it first shows, and links that open pages.
// Each window adds its own design rows and link handlers.
#pragma once

#include <QWidget>
#include <span>

#include "Catalogue.hpp"
#include "DesktopServices.hpp"
#include "common/DesignTable.hpp"
#include "common/MakerLogo.hpp"

class QLabel;
class QPushButton;

namespace kolvaron {

class InfoWindow : public QWidget {
  public:
    void Command1_Click();
    void Image1_Click();

    QPushButton* Command1 = nullptr;  // "Schließen"
    QLabel* Image1 = nullptr;         // the maker's logo

  protected:
    InfoWindow(DesktopServices& services, WindowId id, const char* name, const char* title,
               QWidget* parent);

    // The rows both windows have, at the same place in each.
    template <class Window>
    static constexpr DesignRow<Window> LogoRow() {
        return Design<Window>::Picture("Image1", LogoPicture, 4680, 120, 1125, 1125)
            .Tip(LogoTip)
            .template Keep<&Window::Image1>()
            .OnClick(&Window::Image1_Click);
    }
    template <class Window>
    static constexpr DesignRow<Window> CloseRow() {
        return Design<Window>::Button("Command1", TextZ(TextId::InfoWindow_Command1), 4680, 2640,
                                      1095, 375)
            .template Keep<&Window::Command1>()
            .OnClick(&Window::Command1_Click);
    }

    // Builds the window's rows; called once from the derived window's constructor, after its
    // members exist.
    template <class Window>
    void Build(Window* self, std::span<const DesignRow<Window>> rows) {
        const BuiltControls built = BuildDesign(self, rows);
        for (const DesignRow<Window>& row : rows) {
            NameLink(built.At(row.name), row);
        }
        Finish();
    }

    void OpenLink(const char* path);
    void showEvent(QShowEvent* event) override;

  private:
    static void NameLink(QWidget* control, const ControlSpec& row);
    void Finish();

    DesktopServices& services_;
    WindowId id_;
    bool shownOnce_ = false;
};

}  // namespace kolvaron
