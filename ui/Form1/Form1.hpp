// The calculator window: four input boxes, the calculate command that shows the core's answer
// step by step, the compact and wide layouts, and the buttons and pictures that lead away
// (quit, print, information windows, web pages). Talks to the desktop only via DesktopServices.
#pragma once

#include <QFont>
#include <QWidget>

#include "Answer.hpp"
#include "DesktopServices.hpp"
#include "NumberText.hpp"
#include "Refill.hpp"
#include "common/Controls.hpp"
#include "common/DesignTable.hpp"
#include "common/Pictures.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kolvaron {

namespace form1test {
class Form1Insides;
}

class Form1 : public QWidget {
  public:
    enum class Layout { Compact, Wide };

    // The window in its design state; Form_Load shows it and resets it.
    Form1(DesktopServices& services, NumberFormat format, QWidget* parent = nullptr);

    // The load handler: shows the window, resets it and puts the focus into the first box.
    void Form_Load();

    Layout layout() const { return layout_; }

    // The pictures and fonts the window shows when it opens (compact), to be prepared ahead.
    static std::vector<PictureUse> OpeningPictures();
    static std::vector<QFont> OpeningFonts();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Tests run one procedure alone and read the flags through this.
    friend class form1test::Form1Insides;

    // Every control as designed, one row each, in the order of the design tables.
    static std::span<const DesignRow<Form1>> Design();

    // Handlers, wired to their controls by the design rows.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Image1_Click();
    void Image5_Click();
    void Image6_Click();
    void Image7_Click();
    void Image8_Click();
    void tfBehälter_KeyPress(int KeyAscii);
    void tfNachfüllmenge_KeyPress(int KeyAscii);
    void tfSollkonzentration_KeyPress(int KeyAscii);
    void tfIstkonzentration_KeyPress(int KeyAscii);

    // Procedures of the calculate command and the reset.
    void przVollständigkeit();
    void przRechnungKonzentration();
    void przRechnungKonzentrat();
    void przRechnungWasser();
    void przPrüfroutine();
    void przÜbernahme();
    void przDauer();
    void przLöschen();

    void TakeInputs();
    void ApplyLayout(Layout layout);
    void SetCaption(ValueLabel* label, float value);
    void ClearCaption(ValueLabel* label);
    void ReportCalculationFailure();
    QLineEdit* Box(InputField field) const;
    QColor ButtonTextColour() const;

    // State. Floats, flags included (1 set, 0 clear), as the procedures hand them on.
    float Volumen = 0;
    float Nachfuellmenge = 0;
    float Sollwert = 0;
    float Istwert = 0;
    float Mischkonzentration = 0;
    float Konzentratmenge = 0;
    float Wassermenge = 0;
    float Gesamtmenge = 0;
    float Anmischdauer = 0;
    float Antwort = 0;
    float berechnet = 0;
    float fehler = 0;

    // The controls the procedures work on, kept by their design rows.
    QLineEdit* tfBehälter = nullptr;
    QLineEdit* tfNachfüllmenge = nullptr;
    QLineEdit* tfSollkonzentration = nullptr;
    QLineEdit* tfIstkonzentration = nullptr;
    ValueLabel* Konzentration = nullptr;
    ValueLabel* Menge = nullptr;
    ValueLabel* Wasser = nullptr;
    ValueLabel* Konzentrat = nullptr;
    ValueLabel* Dauer = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QLabel* Image1 = nullptr;

    // The core's answer for the texts of the latest check: the steps show it part by part.
    Answer answer_;

    DesktopServices& services_;
    NumberFormat format_;
    Layout layout_ = Layout::Compact;
};

}  // namespace kolvaron
