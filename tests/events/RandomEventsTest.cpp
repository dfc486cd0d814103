// Thousands of random key presses, pastes and clicks, sent through Qt's real input path into the
// calculator window and its information windows, with the window's invariants and its results
// checked against the refill core after every one. KOLVARON_EVENTS_SEED/COUNT replay a failure.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ControlProbes.hpp"
#include "Form1/Form1.hpp"
#include "Form1Fixture.hpp"
#include "Form2/Form2.hpp"
#include "Form3/Form3.hpp"
#include "InputCheck.hpp"
#include "ModalGuard.hpp"
#include "RecordingDesktopServices.hpp"
#include "Refill.hpp"
#include "common/DesignStyle.hpp"

namespace kolvaron::eventstest {
namespace {

using Op = RecordedCall::Op;

// Fixed, so that runs without the environment variables draw the same numbers. The standard leaves
// the algorithms of the distributions to the library, so a seed replays the same events only with
// the same standard library.
constexpr std::uint64_t DefaultSeed = 20090301;
constexpr int DefaultCount = 5000;
// Counted in UTF-16 units, as QLineEdit counts its maximum length: a character outside the basic
// plane, such as an emoji, uses two of the six.
constexpr int MaxInputLength = 6;

// Pixels of the two layouts: interior 4695 or 7800 twips wide, 8835 high, the logo at 3369 or
// 6501 and 120 down, 75 pixels square.
constexpr int CompactWidthPx = 313;
// There are 15 twips to a pixel: 7800 / 15 = 520 and 8835 / 15 = 589. The logo positions are
// rounded to the nearest pixel, 6501 / 15 = 433.4 to 433 and 3369 / 15 = 224.6 to 225.
constexpr int WideWidthPx = 520;
constexpr int HeightPx = 589;
constexpr int CompactLogoPx = 225;
constexpr int WideLogoPx = 433;
constexpr int LogoTopPx = 8;
constexpr int LogoSizePx = 75;

std::uint64_t SettingFromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return fallback;
    }
    // Base 0 lets the prefix choose the base, so 0x10 is read as 16 and a leading zero means
    // octal: 010 is 8.
    return std::strtoull(value, nullptr, 0);
}

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
std::string S(const QString& text) { return text.toStdString(); }

// What the five result captions and the three colours should show, and the state that goes with
// them; changed only by Berechnen, Löschen and Auswertung.
struct Expected {
    std::array<QString, 5> captions;  // Konzentration, Konzentrat, Wasser, Menge, Dauer
    std::array<QString, 3> colours;   // Konzentration, Konzentrat, Wasser
    // A float because the window keeps its flags as floats. It is 1 once a calculation has passed
    // the input check and 0 at the start, after Löschen, an overflow or an arithmetic failure.
    float berechnet = 0;
    bool wide = false;
};

// Refused is a contradiction rather than a normal result: the check accepted the texts and the
// reading then rejected one. AfterCalculate reports it as a fault and compares nothing further.
enum class Outcome { CheckFailed, Calculated, WithWarning, Overflow, ArithmeticFailure, Refused };

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::CheckFailed:
            return "check failed";
        case Outcome::Calculated:
            return "calculated";
        case Outcome::WithWarning:
            return "calculated with range warning";
        case Outcome::Overflow:
            return "overflow";
        case Outcome::ArithmeticFailure:
            return "arithmetic failure";
        case Outcome::Refused:
            return "check passed, reading refused";
    }
    return "?";
}

// What one press of Berechnen must lead to. Predict fills it from the core alone, without looking
// at the window, and AfterCalculate then compares it with what the window really did.
struct Prediction {
    Outcome outcome = Outcome::CheckFailed;
    Expected after;
    // In the order of appearance: a range warning comes before the overflow warning or the
    // arithmetic message that may follow it.
    QStringList messages;
    std::array<QString, 4> boxesAfter;  // the input texts once the command is done
    QString focus;                      // empty: one of the four boxes, any
};

// Indexed by the numeric value of InputField, so the order here must stay the same as in that
// enumeration and in Boxes().
const char* const BoxNames[] = {"tfBehälter", "tfNachfüllmenge", "tfSollkonzentration",
                                "tfIstkonzentration"};

// The calculate command as the core sees it: the check, the reading and the refill on the
// texts the boxes held when the button was pressed.
Prediction Predict(const Expected& before, const std::array<QString, 4>& texts,
                   const NumberFormat& format, const QString& buttonText) {
    Prediction p;
    // Starting from the state before the press matters for a failed check: it leaves the earlier
    // results, colours and width in place, so they must still be expected afterwards.
    p.after = before;
    p.boxesAfter = texts;
    const std::string t0 = S(texts[0]), t1 = S(texts[1]), t2 = S(texts[2]), t3 = S(texts[3]);
    const InputCheckResult check = CheckInputs({t0, t1, t2, t3}, format);
    if (check.failed) {
        const auto field = static_cast<std::size_t>(check.failed->field);
        p.outcome = Outcome::CheckFailed;
        p.messages << QString::fromUtf8(check.failed->message.data(),
                                        static_cast<qsizetype>(check.failed->message.size()));
        // A text that is no number is removed from its box; after other failures the text stays
        // for the user to correct. In both cases the box at fault gets the focus.
        if (check.failed->failure == InputFailure::NotANumber) {
            p.boxesAfter[field].clear();
        }
        p.focus = Q(BoxNames[field]);
        return p;
    }
    // Set as soon as the check has passed, before anything is calculated. The paths that fail
    // later take it back through cleared().
    p.after.berechnet = 1;
    // The reset shared by an overflow and an arithmetic failure. It leaves the colours alone, so
    // after an overflow with K out of range the captions are empty but still expected in red.
    const auto cleared = [&p] {
        for (QString& caption : p.after.captions) {
            caption.clear();
        }
        p.after.berechnet = 0;
        p.after.wide = false;
    };
    const auto text = [&format](float value) {
        return QString::fromStdString(FormatNumberText(value, format));
    };
    try {
        const RefillInputs inputs = ReadInputs({t0, t1, t2, t3}, format);
        // The colours and the range warning come from step 1 even when a later step fails.
        std::optional<MixingConcentration> mixing;
        // A failure here is swallowed just to leave mixing empty. CalculateRefill gets the same
        // inputs below, and an error thrown there supplies the message and the outcome.
        try {
            mixing = ComputeMixingConcentration(inputs);
        } catch (const ArithmeticError&) {
        }
        if (mixing) {
            const bool inRange = mixing->Konzentrationsbereich == ConcentrationRange::InRange;
            // The three colours change together. The red is written in lower case because
            // QColor::name() returns its hex digits that way and the comparison is by text.
            p.after.colours.fill(inRange ? buttonText : QStringLiteral("#ff0000"));
            if (auto warning = RangeWarning(mixing->Konzentrationsbereich)) {
                p.messages << QString::fromUtf8(warning->data(),
                                                static_cast<qsizetype>(warning->size()));
            }
        }
        const RefillResult result = CalculateRefill(inputs);
        // An overflow also empties the four boxes. For 100, 150, 8 and 7 the raw K is 7.67, in
        // range, so the overflow warning is the single message; with K out of range it would be
        // the second one.
        if (result.Ueberlauf) {
            p.outcome = Outcome::Overflow;
            p.messages << QString::fromUtf8(OverflowWarning.data(),
                                            static_cast<qsizetype>(OverflowWarning.size()));
            cleared();
            p.boxesAfter.fill(QString());
            p.focus = QStringLiteral("tfBehälter");
            return p;
        }
        p.outcome = result.Konzentrationsbereich == ConcentrationRange::InRange
                        ? Outcome::Calculated
                        : Outcome::WithWarning;
        // Gesamtmenge and Anmischdauer are empty on an overflow, so they may be dereferenced only
        // here, after that case has returned. The order must match Captions().
        p.after.captions = {text(result.Mischkonzentration), text(result.Konzentratmenge),
                            text(result.Wassermenge), text(*result.Gesamtmenge),
                            text(*result.Anmischdauer)};
        p.focus = QStringLiteral("Command6");
    } catch (const ArithmeticError& error) {
        // The focus stays empty in the prediction, which accepts any of the four boxes, and the
        // texts in the boxes are expected to survive. If step 1 succeeded, its range warning is
        // already in the list ahead of this message.
        p.outcome = Outcome::ArithmeticFailure;
        p.messages << QString::fromUtf8(error.what());
        cleared();
    } catch (const NotANumberText&) {
        p.outcome = Outcome::Refused;
    }
    return p;
}

// ---- What is typed -----------------------------------------------------------------------

// Pieces of text from many scripts; each is typed as one key event, as an input method would.
const char* const Pieces[] = {
    // Latin, umlauts and the characters of number texts
    "a",
    "b",
    "x",
    "Z",
    "Q",
    "e",
    "E",
    "ä",
    "Ö",
    "ü",
    "ß",
    "é",
    "0",
    "1",
    "2",
    "5",
    "7",
    "9",
    ",",
    ".",
    "-",
    "+",
    " ",
    "E",
    "e",
    ",",
    "0",
    // CJK and Hangul
    "漢",
    "字",
    "中",
    "한",
    "日",
    // emoji: surrogate pairs, a modifier, a flag, a joined family
    "😀",
    "👍🏽",
    "🇩🇪",
    "👨‍👩‍👧",
    "𝟙",
    // combining marks alone and on a letter
    "\u0301",
    "\u0308",
    "e\u0301",
    "a\u0308\u0301",
    // right to left, and the marks that steer direction
    "ש",
    "ל",
    "م",
    "ر",
    "\u200F",
    "\u202E",
    "\u202C",
    // digits and signs that look like numbers but are other characters
    "١",
    "٣",
    "１",
    "²",
    "½",
    "∞",
    "\u2212",
    "\u2019",
    "\u00A0",
    "\u202F",
    "\u200B",
    "\uFEFF",
};

// Ordinary values stand beside the awkward ones: signs, spaces around a number, a grouping dot, a
// lone leading comma, and exponents beyond the float range such as 1E+39. Repeating a token would
// raise its chance of being drawn.
const char* const NumberTokens[] = {
    "1000",  "200", "8",     "7",     "12,5",   "500", "80",   "6",     "5,2",    "0",
    "-5",    "1E3", "1e+39", "1E+39", "0,001",  "100", "150",  "1.000", "3,4E38", "1E-45",
    "-0",    "+7",  " 12 ",  "99999", "999999", ",5",  "1E38", "1E-38", "3E38",   "999",
    "4,994", "5,5", "6,1",   "13,5",  "125",    "2,5", "4",    "15",    "0,5",    "1e3",
};

// A number the way a user would type it: mostly plain, now and then with a sign or exponent.
QString RandomNumber(std::mt19937_64& random) {
    // Ten equal chances: 0 to 3 take a token from the table (40 %), 4 to 6 build a signed number,
    // a decimal or an exponent (10 % each), and 7 to 9 give a plain whole number (30 %).
    std::uniform_int_distribution<int> pick(0, 9);
    switch (pick(random)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return Q(NumberTokens[std::uniform_int_distribution<std::size_t>(
                0, std::size(NumberTokens) - 1)(random)]);
        case 4:
            return QString::number(std::uniform_int_distribution<int>(-50, 50)(random));
        // The fraction has no leading zero, so 12 and 5 become "12,5". The longest result,
        // "999,99", fills a box to exactly its six units.
        case 5: {
            const int whole = std::uniform_int_distribution<int>(0, 999)(random);
            const int fraction = std::uniform_int_distribution<int>(0, 99)(random);
            return QString::number(whole) + QLatin1Char(',') + QString::number(fraction);
        }
        case 6:
            // The exponents reach past both ends of the float range: 1E39 and above is too large,
            // and numbers near 1E-45 lie at the very bottom of it.
            return QString::number(std::uniform_int_distribution<int>(1, 9)(random)) +
                   QStringLiteral("E") +
                   QString::number(std::uniform_int_distribution<int>(-45, 45)(random));
        default:
            return QString::number(std::uniform_int_distribution<int>(1, 20000)(random));
    }
}

// The count is of pieces, not of characters. The joined family alone is eight UTF-16 units, so
// even one piece can be longer than a box accepts.
QString RandomPieces(std::mt19937_64& random, int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        text +=
            Q(Pieces[std::uniform_int_distribution<std::size_t>(0, std::size(Pieces) - 1)(random)]);
    }
    return text;
}

// Qt warns about every key or click that a widget leaves unhandled (a letter typed on a button,
// a click on a disabled one); that is the normal lot of random input, so only other messages
// are kept, to be listed at the end of the run.
QtMessageHandler previousHandler = nullptr;
// A Qt message handler is a plain function without an object, so it reaches the fixture's set
// through this pointer. It is null outside the time between SetUp and TearDown.
std::set<QString>* otherQtMessages = nullptr;

void QuietUnhandledInput(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QStringLiteral("not accepted by receiving widget"))) {
        return;
    }
    // The set drops repeated texts, and the limit of 20 keeps a message that contains changing
    // values from filling the list during thousands of events.
    if (otherQtMessages != nullptr && type != QtDebugMsg && otherQtMessages->size() < 20) {
        otherQtMessages->insert(text);
    }
    // Warnings are listed once at the end rather than thousands of times on the way.
    if (previousHandler != nullptr && (type == QtCriticalMsg || type == QtFatalMsg)) {
        previousHandler(type, context, text);
    }
}

// ---- The run -----------------------------------------------------------------------------

// The kinds of event a run sends, and how often each comes relative to the others. The order
// is part of a seed's meaning: a replayed seed must pick the same kinds.
enum class EventKind {
    TypeNumber,        // type a number (maybe over a selection, maybe with Enter)
    TypePieces,        // type random pieces of any script
    ControlCharacter,  // a control character
    Paste,             // paste numbers or pieces, maybe over two lines
    Enter,             // Return or Enter
    Tab,
    ShiftTab,
    Backspace,
    EditingKey,     // Delete, Home, End, arrows, Ctrl+A, Ctrl+Z, Escape and the like
    Space,          // presses a focused button
    AccessKey,      // Alt and a button's letter
    ClickControl,   // click a control of the calculator window
    UseInfoWindow,  // close or use an information window
    Quit,           // Ende, with an answer queued
    Pause,          // posted events and window activations run
    ClickIntoBox,   // click into an input box at a random spot, maybe type a number there
    FillInAJob,     // a plausible job, box by box with Enter
};

// A weight is relative and need not add up to 100. The table sums to 97, so TypeNumber with 20 is
// drawn in about 20 / 97 = 20.6 % of the steps.
struct EventWeight {
    EventKind kind;
    double weight;
};

constexpr EventWeight EventWeightTable[] = {
    {EventKind::TypeNumber, 20},   {EventKind::TypePieces, 7}, {EventKind::ControlCharacter, 2},
    {EventKind::Paste, 5},         {EventKind::Enter, 10},     {EventKind::Tab, 4},
    {EventKind::ShiftTab, 3},      {EventKind::Backspace, 5},  {EventKind::EditingKey, 3},
    {EventKind::Space, 3},         {EventKind::AccessKey, 2},  {EventKind::ClickControl, 18},
    {EventKind::UseInfoWindow, 3}, {EventKind::Quit, 1},       {EventKind::Pause, 1},
    {EventKind::ClickIntoBox, 6},  {EventKind::FillInAJob, 4},
};

// The weights in the order of the kinds, for std::discrete_distribution.
constexpr auto EventWeights = [] {
    // The distribution returns just an index, and Event() casts that index back to an EventKind.
    // This works because row i of the table belongs to kind i, which TableFollowsTheKinds checks
    // at compile time.
    std::array<double, std::size(EventWeightTable)> weights{};
    for (std::size_t i = 0; i < weights.size(); ++i) {
        weights[i] = EventWeightTable[i].weight;
    }
    return weights;
}();

constexpr bool TableFollowsTheKinds() {
    for (std::size_t i = 0; i < std::size(EventWeightTable); ++i) {
        // Swapping the rows for Enter and Tab, for instance, would give i = 4 the kind 5 and stop
        // the build, instead of silently sending Tabs with the weight of Enter.
        if (static_cast<std::size_t>(EventWeightTable[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(TableFollowsTheKinds(), "one weight per event kind, in the kinds' order");

// Drives one calculator window with random events and keeps a model of what it should show.
// Event() sends input; the window's button signals call the After... methods, which check the
// effect of that one command and move the model in expected forward; Violation() then compares the
// resting window with the model. Results of a calculation come from Predict. All random choices
// draw from the one generator, so adding, removing or reordering a draw changes what an existing
// seed does from that point on.
class RandomEvents : public guitest::ExpectNoModal {
  protected:
    void SetUp() override {
        ExpectNoModal::SetUp();
        seed = SettingFromEnvironment("KOLVARON_EVENTS_SEED", DefaultSeed);
        count = static_cast<int>(SettingFromEnvironment("KOLVARON_EVENTS_COUNT", DefaultCount));
        random.seed(seed);
        // Printed before the first event, so the seed is known even if the run crashes and no
        // failure text is written.
        std::cout << "[ seed     ] KOLVARON_EVENTS_SEED=" << seed
                  << " KOLVARON_EVENTS_COUNT=" << count << std::endl;
        RecordProperty("seed", std::to_string(seed));
        // The set is put in place before the handler that writes to it is installed, and StartRun
        // comes last so that messages from building the window are already caught.
        otherQtMessages = &qtMessages;
        previousHandler = qInstallMessageHandler(QuietUnhandledInput);
        StartRun();
    }

    void TearDown() override {
        // The old handler goes back first; after that nothing writes to the set any more and the
        // pointer can be dropped. Windows waiting for deletion are destroyed before the services
        // they were built with, and a second pass takes what the reset itself released.
        qInstallMessageHandler(previousHandler);
        otherQtMessages = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExpectNoModal::TearDown();
    }

    // A fresh program run: new services, a new window, loaded as at start.
    void StartRun() {
        // The services come first because the windows are constructed with a reference to them.
        // The Form1 factory hands out the window made here, while the factories for Form2 and
        // Form3 build a new one whenever they are called.
        services = std::make_unique<RecordingDesktopServices>();
        form = new Form1(*services, NumberFormat::German());
        in.emplace(*form);
        services->setFactory(WindowId::Form1, [f = form.data()] { return f; });
        services->setFactory(WindowId::Form2, [this] { return new Form2(*services); });
        services->setFactory(WindowId::Form3, [this] { return new Form3(*services); });
        // The window can be gone while the services still record, namely when Ende is answered
        // Yes, so the snapshot is then an empty map.
        services->observe = [this] { return form ? form1test::Snapshot(*form) : QVariantMap{}; };
        form->Form_Load();
        QApplication::setActiveWindow(form);
        // Whatever Form_Load called belongs to the start. Moving the mark past it keeps
        // Violation() from reporting those calls as unexpected.
        accounted = services->calls.size();
        expected = Expected{};
        // Read from the live palette instead of being fixed, since the normal text colour depends
        // on the style in use. Predict expects it again whenever K is in range.
        buttonText = form->palette().color(QPalette::ButtonText).name();
        expected.colours.fill(buttonText);
        Wire();
        ++runs;
    }

    // Hooks on the buttons' own signals, so that every click counts, whatever delivered it:
    // a mouse click, Space on the focused button or the delayed click of an access key.
    // `released` comes right before `clicked`, before the window's handler has run.
    void Wire() {
        // The window serves as the context object, so the connections vanish with it and a new run
        // wires only its own buttons. Qt calls slots in the order they were connected: a handler
        // that the window connected while it was built has run by the time the After... methods
        // look.
        Form1* f = form.data();
        // What each event set off, for the trail: "v" when a button goes down, "!" when it clicks.
        for (QPushButton* button : f->findChildren<QPushButton*>()) {
            QObject::connect(button, &QAbstractButton::pressed, f, [this, button] {
                notes += QStringLiteral(" v") + button->objectName();
            });
            QObject::connect(button, &QAbstractButton::clicked, f, [this, button] {
                notes += QStringLiteral(" !") + button->objectName();
            });
        }
        // The texts must be taken at the release, because the calculation may empty one or all
        // boxes before the clicked signal reaches AfterCalculate. The call index marks where the
        // messages of this press begin.
        QObject::connect(in->Command1, &QAbstractButton::released, f, [this] {
            pressedTexts = Boxes();
            callsAtPress = services->calls.size();
        });
        QObject::connect(in->Command1, &QAbstractButton::clicked, f, [this] { AfterCalculate(); });
        QObject::connect(in->Command2, &QAbstractButton::clicked, f, [this] { AfterClear(); });
        // The state is kept from before the evaluation runs. AfterEvaluation needs it to tell a
        // real evaluation from a delayed click on a button that has been disabled in the meantime.
        QObject::connect(in->Command6, &QAbstractButton::released, f, [this] {
            evaluationPressedWith = in->berechnet;
            evaluationEnabled = in->Command6->isEnabled();
        });
        QObject::connect(in->Command6, &QAbstractButton::clicked, f, [this] { AfterEvaluation(); });
        QObject::connect(in->Command3, &QAbstractButton::released, f,
                         [this] { callsAtPress = services->calls.size(); });
        QObject::connect(in->Command3, &QAbstractButton::clicked, f, [this] { AfterQuit(); });
    }

    // The order is that of BoxNames and of the inputs to the core: volume, refill amount, wanted,
    // present concentration. Predict picks the box to clear by this index.
    std::array<QString, 4> Boxes() const {
        return {in->tfBehälter->text(), in->tfNachfüllmenge->text(),
                in->tfSollkonzentration->text(), in->tfIstkonzentration->text()};
    }

    std::array<QString, 5> Captions() const {
        return {in->Konzentration->text(), in->Konzentrat->text(), in->Wasser->text(),
                in->Menge->text(), in->Dauer->text()};
    }

    std::array<QString, 3> Colours() const {
        return {TextColourOf(in->Konzentration).name(), TextColourOf(in->Konzentrat).name(),
                TextColourOf(in->Wasser).name()};
    }

    // Asks the window, not the application: a window remembers its focus widget even while another
    // one is active, so the answer does not depend on an information window lying in front.
    QString Focus() const {
        const QWidget* focused = form->focusWidget();
        return focused != nullptr ? focused->objectName() : QString();
    }

    // The slots run in the middle of Qt's event delivery and cannot end the test from there, so
    // the text is stored and the main loop picks it up after the event. The first fault wins,
    // since later ones are often its consequences.
    void Fault(const QString& what) {
        if (fault.isEmpty()) {
            fault = what;
        }
    }

    // Separates the message texts from the other operations, which are added to others by number.
    // From is an index into the recorded calls, usually the one noted when the button was
    // released.
    QStringList MessagesSince(std::size_t from, QString* others) const {
        QStringList texts;
        for (std::size_t i = from; i < services->calls.size(); ++i) {
            const RecordedCall& call = services->calls[i];
            if (call.op == Op::ShowMessage) {
                texts << call.text;
            } else if (others != nullptr) {
                *others += QStringLiteral(" op%1").arg(static_cast<int>(call.op));
            }
        }
        return texts;
    }

    void AfterCalculate() {
        // The texts are used up by the click they belong to. If they are missing, the clicked
        // signal came without a release before it, and predicting from an older set of texts would
        // be meaningless.
        if (!pressedTexts) {
            Fault(QStringLiteral("Berechnen clicked without being released first"));
            return;
        }
        const std::array<QString, 4> texts = *pressedTexts;
        pressedTexts.reset();
        const Prediction p = Predict(expected, texts, NumberFormat::German(), buttonText);
        ++outcomes[p.outcome];
        QString context = QStringLiteral("Berechnen on [");
        for (const QString& t : texts) {
            context += QLatin1Char('"') + t + QStringLiteral("\" ");
        }
        context += QStringLiteral("] (") + Q(OutcomeName(p.outcome)) + QStringLiteral("): ");
        // Returns before expected is touched, because this prediction describes no state the
        // window ought to be in.
        if (p.outcome == Outcome::Refused) {
            Fault(context + QStringLiteral("the check and the reading disagree"));
            return;
        }
        QString others;
        const QStringList messages = MessagesSince(callsAtPress, &others);
        // Compares the whole list, so a missing, additional or swapped message is a fault too, not
        // just a wrong text.
        if (messages != p.messages) {
            Fault(context + QStringLiteral("messages [") + messages.join(QStringLiteral(" | ")) +
                  QStringLiteral("], expected [") + p.messages.join(QStringLiteral(" | ")) +
                  QLatin1Char(']'));
        }
        if (!others.isEmpty()) {
            Fault(context + QStringLiteral("calls other than messages:") + others);
        }
        // These calls are now explained. Without moving the mark, Violation() would report the
        // same messages as unexpected after the event.
        accounted = services->calls.size();
        const std::array<QString, 4> boxes = Boxes();
        if (boxes != p.boxesAfter) {
            Fault(context + QStringLiteral("input boxes hold [") +
                  QStringList(boxes.begin(), boxes.end()).join(QStringLiteral("|")) +
                  QStringLiteral("], expected [") +
                  QStringList(p.boxesAfter.begin(), p.boxesAfter.end()).join(QStringLiteral("|")) +
                  QLatin1Char(']'));
        }
        const QString focus = Focus();
        const bool inABox = focus.startsWith(QStringLiteral("tf"));
        // An empty expectation accepts any input box, and the boxes are recognised by names that
        // start with "tf". Otherwise the name has to match exactly.
        if (p.focus.isEmpty() ? !inABox : focus != p.focus) {
            Fault(context + QStringLiteral("focus on ") + focus + QStringLiteral(", expected ") +
                  (p.focus.isEmpty() ? QStringLiteral("an input box") : p.focus));
        }
        if (p.outcome == Outcome::CheckFailed && in->fehler != 1) {
            Fault(context + QStringLiteral("fehler is not 1 after a failed check"));
        }
        // The prediction becomes the model for the coming events even if the window differed. The
        // fault already recorded stops the run, so a wrong window is not taken as the new
        // standard.
        expected = p.after;
        lastCalculation = context;
    }

    void AfterClear() {
        ++clears;
        // The colours are deliberately missing here: Löschen empties the captions but keeps their
        // colours, so a red from the last calculation is still expected afterwards.
        expected.captions.fill(QString());
        expected.berechnet = 0;
        expected.wide = false;
        // The default array holds null strings. QString treats null and empty as equal, so a box
        // with empty text passes.
        if (Boxes() != std::array<QString, 4>{}) {
            Fault(QStringLiteral("Löschen left text in an input box"));
        }
        if (Focus() != QStringLiteral("tfBehälter")) {
            Fault(QStringLiteral("Löschen left the focus on ") + Focus());
        }
    }

    // Qt may deliver the delayed click of Alt+A after a reset has disabled the button; the
    // window must then show nothing new.
    void AfterEvaluation() {
        // A late click leaves expected.wide as it was. If the window had widened all the same, the
        // width comparison in Violation() would catch it. The counter shows in the summary whether
        // the run met this case at all.
        if (evaluationPressedWith != 1 || !evaluationEnabled) {
            ++lateEvaluationClicks;
            return;
        }
        ++evaluations;
        expected.wide = true;
        if (Focus() != QStringLiteral("Command2")) {
            Fault(QStringLiteral("Auswertung left the focus on ") + Focus());
        }
    }

    // Reads the calls made since the release of Ende. The first must be the question; what may
    // follow depends on the recorded answer. Restart() is left to the main loop, because this slot
    // still runs inside the button's own signal.
    void AfterQuit() {
        QString others;
        std::vector<Op> ops;
        for (std::size_t i = callsAtPress; i < services->calls.size(); ++i) {
            ops.push_back(services->calls[i].op);
        }
        accounted = services->calls.size();
        if (ops.empty() || ops.front() != Op::AskYesNo) {
            Fault(QStringLiteral("Ende did not ask first"));
            return;
        }
        const RecordedCall& question = services->calls[callsAtPress];
        if (question.text != QStringLiteral("Wirklich beenden ?") ||
            question.caption != QStringLiteral("Beenden ?")) {
            Fault(
                QStringLiteral("Ende asked \"%1\" / \"%2\"").arg(question.text, question.caption));
        }
        if (in->Antwort != static_cast<float>(question.answer)) {
            Fault(QStringLiteral("Antwort is %1 after answer %2")
                      .arg(in->Antwort)
                      .arg(question.answer));
        }
        // The order counts as well: the question, the unloading of three windows, then the end of
        // the program. An end before the last unload would not match.
        const std::vector<Op> yes = {Op::AskYesNo, Op::UnloadWindow, Op::UnloadWindow,
                                     Op::UnloadWindow, Op::EndProgram};
        if (question.answer == AnswerYes) {
            ++quitsYes;
            if (ops != yes || !services->ended) {
                Fault(QStringLiteral("Ende answered Yes did not unload three windows and end"));
            }
        } else {
            ++quitsNo;
            // A size of one means the question alone, since the first call has already been shown
            // to be it.
            if (ops.size() != 1 || services->ended) {
                Fault(QStringLiteral("Ende answered No did more than ask"));
            }
        }
    }

    // Everything the window promises whenever it waits for the user.
    QString Violation() const {
        // A fault recorded by a slot goes first, because it names the command that went wrong,
        // while the checks below would see just its effects.
        if (!fault.isEmpty()) {
            return fault;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            return QStringLiteral("a modal window is open: ") + modal->windowTitle();
        }
        if (!form || !form->isVisible()) {
            return QStringLiteral("the calculator window is gone without Ende answered Yes");
        }
        // The flags are floats, so they could hold fractions or leftovers; exact comparison is
        // right because 0 and 1 are represented exactly.
        for (float flag : {in->berechnet, in->fehler}) {
            if (flag != 0 && flag != 1) {
                return QStringLiteral("a flag holds %1").arg(flag);
            }
        }
        if ((in->berechnet == 1) != in->Command6->isEnabled()) {
            return QStringLiteral("berechnet is %1 while Auswertung is %2")
                .arg(in->berechnet)
                .arg(in->Command6->isEnabled() ? QStringLiteral("enabled")
                                               : QStringLiteral("disabled"));
        }
        for (const QLineEdit* box : {in->tfBehälter, in->tfNachfüllmenge, in->tfSollkonzentration,
                                     in->tfIstkonzentration}) {
            if (box->text().size() > MaxInputLength || box->maxLength() != MaxInputLength) {
                return box->objectName() + QStringLiteral(" holds \"") + box->text() +
                       QStringLiteral("\" (%1 UTF-16 units)").arg(box->text().size());
            }
        }
        // The width alone tells the layout here, and it is then held against what the window
        // reports and what the model expects. A width between the two is an error in itself.
        const bool wide = form->width() == WideWidthPx;
        if (!wide && form->width() != CompactWidthPx) {
            return QStringLiteral("the window is %1 px wide").arg(form->width());
        }
        if (form->height() != HeightPx) {
            return QStringLiteral("the window is %1 px high").arg(form->height());
        }
        if (wide != (form->layout() == Form1::Layout::Wide)) {
            return QStringLiteral("the width does not match the layout the window reports");
        }
        const QRect logo = in->Image1->geometry();
        // QRect::right() is the last pixel inside, x + width - 1. In the wide layout that is 433 +
        // 74 = 507, within 520; in the compact one 225 + 74 = 299, within 313.
        if (logo.x() != (wide ? WideLogoPx : CompactLogoPx) || logo.y() != LogoTopPx ||
            logo.width() != LogoSizePx || logo.right() >= form->width()) {
            return QStringLiteral("the logo is at %1,%2 in a window %3 px wide")
                .arg(logo.x())
                .arg(logo.y())
                .arg(form->width());
        }
        if (wide != expected.wide) {
            return QStringLiteral("the window is %1, expected %2")
                .arg(wide ? QStringLiteral("wide") : QStringLiteral("compact"),
                     expected.wide ? QStringLiteral("wide") : QStringLiteral("compact"));
        }
        if (in->berechnet != expected.berechnet) {
            return QStringLiteral("berechnet is %1, expected %2")
                .arg(in->berechnet)
                .arg(expected.berechnet);
        }
        // Runs after every event, so a result that changes without Berechnen, Löschen or
        // Auswertung is noticed as well. The last calculation is named because the event that
        // shows the difference may come much later.
        if (Captions() != expected.captions || Colours() != expected.colours) {
            const auto join = [](const auto& list) {
                return QStringList(list.begin(), list.end()).join(QStringLiteral("|"));
            };
            return QStringLiteral("results show [%1] in [%2], expected [%3] in [%4] after %5")
                .arg(join(Captions()), join(Colours()), join(expected.captions),
                     join(expected.colours), lastCalculation);
        }
        // Looks at the calls no command has accounted for. Messages, questions and the end of the
        // program belong to Berechnen and Ende; other operations, such as those for the
        // information windows, are let through.
        for (std::size_t i = accounted; i < services->calls.size(); ++i) {
            const RecordedCall& call = services->calls[i];
            if (call.op == Op::ShowMessage || call.op == Op::AskYesNo ||
                call.op == Op::EndProgram) {
                return QStringLiteral("unexpected call op%1 \"%2\" outside Berechnen and Ende")
                    .arg(static_cast<int>(call.op))
                    .arg(call.text);
            }
        }
        return {};
    }

    // The boxes count UTF-16 units; a pair typed or pasted at the limit must be refused whole,
    // never cut in half.
    bool HalfAPairInABox() const {
        for (const QLineEdit* box : {in->tfBehälter, in->tfNachfüllmenge, in->tfSollkonzentration,
                                     in->tfIstkonzentration}) {
            // The events themselves send pairs whole, so a lone surrogate in a box must have come
            // from cutting a pair at the length limit or from an editing key that split one.
            if (!box->text().isValidUtf16()) {
                return true;
            }
        }
        return false;
    }

    // ---- Events ------------------------------------------------------------------------------

    QWidget* KeyTarget() const {
        // Real keys go to the widget with the application's focus, whichever window it is in. The
        // fallbacks cover moments without such a widget, for example right after an information
        // window has closed, so that the key still has a receiver.
        if (QWidget* focused = QApplication::focusWidget()) {
            return focused;
        }
        if (QWidget* active = QApplication::activeWindow()) {
            return active;
        }
        return form->focusWidget() != nullptr ? form->focusWidget() : form.data();
    }

    static QString Name(const QWidget* widget) {
        if (widget == nullptr) {
            return QStringLiteral("nothing");
        }
        const QWidget* window = widget->window();
        // The information windows have a Command1 too. Putting the window's name in front keeps it
        // apart from Berechnen in the trail.
        if (window != widget && window->objectName() != QStringLiteral("Form1")) {
            return window->objectName() + QLatin1Char('.') + widget->objectName();
        }
        return widget->objectName();
    }

    void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(target, key, modifiers);
        ++inputs;
    }

    // One piece of text as one key event, as a keyboard layout or an input method delivers it.
    void TypePiece(QWidget* target, const QString& piece) {
        // Printable ASCII goes through keyClicks, which supplies a matching key code. Other text
        // has no key of its own and travels as the text of an unknown key; this includes control
        // characters, which isPrint() rejects.
        if (piece.size() == 1 && piece.at(0).unicode() < 0x7f && piece.at(0).isPrint()) {
            QTest::keyClicks(target, piece);
        } else {
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, piece, Qt::NoModifier);
        }
        ++inputs;
    }

    void TypeText(QWidget* target, const QString& text) {
        // Walk by code point so that a surrogate pair goes in one event.
        for (qsizetype i = 0; i < text.size();) {
            // An emoji such as 😀 is two units and goes as one event. A flag consists of two code
            // points and becomes two events of two units, so the length limit can fall between
            // them but not inside a pair.
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            TypePiece(target, text.mid(i, n));
            i += n;
        }
    }

    void Click(QWidget* target, QPoint at = QPoint()) {
        // A null point, the default, makes QTest click the centre of the widget.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        ++inputs;
    }

    // A click where the user sees a control: whatever lies on top at its centre gets it, and
    // the click brings the window to the front first.
    QString ClickOnForm1(const char* name) {
        QWidget* control = FindControl(form, Q(name));
        if (control == nullptr) {
            return QStringLiteral("no control ") + Q(name);
        }
        const QPoint centre = control->geometry().center();
        // The narrow layout hides part of the controls beyond its right edge. No user could click
        // there, so no event is sent and the trail says why.
        if (!form->rect().contains(centre)) {
            return QStringLiteral("(") + Q(name) + QStringLiteral(" is outside this layout)");
        }
        QApplication::setActiveWindow(form);
        // childAt finds the topmost visible child, which need not be the control asked for: a
        // label or picture may cover it. With no child at that point the form itself takes the
        // click. The centre is in form coordinates and must be mapped to those of the receiver.
        QWidget* target = form->childAt(centre);
        if (target == nullptr) {
            target = form;
        }
        Click(target, target->mapFrom(form.data(), centre));
        return QStringLiteral("click ") + Q(name) +
               (target != control
                    ? QStringLiteral(" (lands on ") + target->objectName() + QLatin1Char(')')
                    : QString());
    }

    // The generator comes in as a parameter because a const method could not advance the member. A
    // number is drawn only if a window is open, which also keeps the range of the distribution
    // from being empty.
    QWidget* OpenInfoWindow(std::mt19937_64& r) const {
        std::vector<QWidget*> open;
        for (WindowId id : {WindowId::Form2, WindowId::Form3}) {
            if (QWidget* w = services->window(id)) {
                open.push_back(w);
            }
        }
        if (open.empty()) {
            return nullptr;
        }
        return open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(r)];
    }

    // Lets pending work run: posted events, and the delayed click that an access key starts
    // (a button shows itself pressed for 100 ms before it clicks). The click is waited for by
    // time, not by the button's look: a button disabled meanwhile no longer looks pressed,
    // but its click still comes.
    void Pause() {
        QElapsedTimer waited;
        waited.start();
        // The body runs at least once, so a plain pause handles events too. After an access key it
        // waits until 130 ms have passed since the key, a margin over the 100 ms of the button.
        // The 400 ms bound ends the wait if some button stays down for good.
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QTest::qWait(1);
        } while (
            (AnimatingButton() || (accessKeyClock.isValid() && accessKeyClock.elapsed() < 130)) &&
            waited.elapsed() < 400);
        // The delayed click has landed, so the next pause need not wait for this key again.
        accessKeyClock.invalidate();
    }

    bool AnimatingButton() const {
        // A click that lands during Pause() can be Ende answered Yes, after which the window may
        // already be gone when the loop asks again.
        if (!form) {
            return false;
        }
        for (const QPushButton* b : form->findChildren<QPushButton*>()) {
            if (b->isDown()) {
                return true;
            }
        }
        return false;
    }

    // Picks and sends one event; returns what it did, for the trail shown on a failure.
    QString Event() {
        std::discrete_distribution<int> kind(std::begin(EventWeights), std::end(EventWeights));
        std::uniform_real_distribution<double> chance(0, 1);
        // Chosen before the event is sent, so the whole event goes to one widget and the trail can
        // name it, even if a key in the middle moves the focus.
        QWidget* target = KeyTarget();
        switch (static_cast<EventKind>(kind(random))) {
            case EventKind::TypeNumber: {
                const QString number = RandomNumber(random);
                QString what = QStringLiteral("type \"") + number + QStringLiteral("\"");
                // In the other 30 % the number is inserted into what the box already holds, which
                // produces mixed texts and runs into the length limit.
                if (chance(random) < 0.7) {
                    Key(target, Qt::Key_A, Qt::ControlModifier);
                    what = QStringLiteral("select all, ") + what;
                }
                TypeText(target, number);
                if (chance(random) < 0.6) {
                    Key(target, Qt::Key_Return);
                    what += QStringLiteral(", Enter");
                }
                return what + QStringLiteral(" into ") + Name(target);
            }
            case EventKind::TypePieces: {
                const QString text =
                    RandomPieces(random, std::uniform_int_distribution<int>(1, 4)(random));
                TypeText(target, text);
                return QStringLiteral("type \"") + text + QStringLiteral("\" into ") + Name(target);
            }
            case EventKind::ControlCharacter: {
                const auto code = static_cast<char16_t>(
                    chance(random) < 0.9 ? std::uniform_int_distribution<int>(1, 31)(random)
                                         : 0x7f);
                // Tab and carriage return have event kinds of their own. The draw is used up
                // either way, so skipping them does not shift the rest of the sequence.
                if (code == u'\t' || code == u'\r') {
                    return QStringLiteral("(no control character)");
                }
                TypePiece(target, QString(QChar(code)));
                return QStringLiteral("type U+%1 into ")
                           .arg(static_cast<int>(code), 4, 16, QLatin1Char('0')) +
                       Name(target);
            }
            case EventKind::Paste: {
                // Two numbers in a row, or up to twelve pieces, are often longer than a box. One
                // paste in five also has a line break in it, which a single-line box has to cope
                // with.
                QString text =
                    chance(random) < 0.5
                        ? RandomNumber(random) + RandomNumber(random)
                        : RandomPieces(random, std::uniform_int_distribution<int>(2, 12)(random));
                if (chance(random) < 0.2) {
                    text += QStringLiteral("\n") + RandomNumber(random);
                }
                QGuiApplication::clipboard()->setText(text);
                Key(target, Qt::Key_V, Qt::ControlModifier);
                return QStringLiteral("paste \"") + text + QStringLiteral("\" into ") +
                       Name(target);
            }
            case EventKind::Enter: {
                const Qt::Key key = chance(random) < 0.8 ? Qt::Key_Return : Qt::Key_Enter;
                Key(target, key);
                return QStringLiteral("Enter on ") + Name(target);
            }
            case EventKind::Tab:
                Key(target, Qt::Key_Tab);
                return QStringLiteral("Tab on ") + Name(target);
            case EventKind::ShiftTab:
                // Qt reports Shift+Tab as its own key, Key_Backtab, with the modifier still set;
                // Key_Tab with Shift would not be the event a keyboard produces.
                Key(target, Qt::Key_Backtab, Qt::ShiftModifier);
                return QStringLiteral("Shift+Tab on ") + Name(target);
            case EventKind::Backspace:
                Key(target, Qt::Key_Backspace);
                return QStringLiteral("Backspace on ") + Name(target);
            case EventKind::EditingKey: {
                static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
                    {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Home, Qt::NoModifier},
                    {Qt::Key_End, Qt::NoModifier},    {Qt::Key_Left, Qt::NoModifier},
                    {Qt::Key_Right, Qt::NoModifier},  {Qt::Key_A, Qt::ControlModifier},
                    {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier},
                    {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier},
                    {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Left, Qt::ShiftModifier},
                };
                const auto& [key, modifiers] = keys[std::uniform_int_distribution<std::size_t>(
                    0, std::size(keys) - 1)(random)];
                Key(target, key, modifiers);
                return QStringLiteral("key %1/%2 on ")
                           .arg(static_cast<int>(key), 0, 16)
                           .arg(modifiers.toInt()) +
                       Name(target);
            }
            case EventKind::Space:
                Key(target, Qt::Key_Space);
                return QStringLiteral("Space on ") + Name(target);
            case EventKind::AccessKey: {
                static const Qt::Key letters[] = {Qt::Key_B, Qt::Key_L, Qt::Key_D, Qt::Key_T,
                                                  Qt::Key_I, Qt::Key_E, Qt::Key_K, Qt::Key_A};
                const Qt::Key letter = letters[std::uniform_int_distribution<std::size_t>(
                    0, std::size(letters) - 1)(random)];
                // The answer has to be waiting before the key is sent, because the question is
                // asked when the button's delayed click lands, in the middle of some later step.
                if (letter == Qt::Key_E) {
                    QueueAnswer();
                }
                // In the remaining 30 % the key goes to whichever window has the focus, possibly
                // an information window that knows nothing of the letter.
                if (chance(random) < 0.7) {
                    QApplication::setActiveWindow(form);
                    target = KeyTarget();
                }
                Key(target, letter, Qt::AltModifier);
                // The button clicks 100 ms later; a quick user gets a few more keys in first.
                if (AnimatingButton()) {
                    accessKeyClock.start();
                    // The first pending click sets the deadline and later access keys do not
                    // postpone it. An Alt+A in step 120 that draws 2 is settled after the event of
                    // step 122, so up to three more events can overtake the click.
                    if (!settleAt) {
                        settleAt = step + std::uniform_int_distribution<int>(0, 3)(random);
                    }
                }
                return QStringLiteral("Alt+%1 on ").arg(QChar(static_cast<char16_t>(letter))) +
                       Name(target);
            }
            case EventKind::ClickControl: {
                // Repeated names act as weights: with 20 entries, Command1 and Command6 each come
                // three times and get 15 % of these clicks. Labels and pictures are in the list to
                // show that clicking them does not disturb the results.
                static const char* const controls[] = {
                    "Command1", "Command1", "Command1",      "Command2",   "Command4",
                    "Command5", "Command6", "Command6",      "Command6",   "Command7",
                    "Command8", "Image1",   "Image5",        "Image6",     "Image7",
                    "Image8",   "Label1",   "Konzentration", "Label4(10)", "Image3",
                };
                const char* name = controls[std::uniform_int_distribution<std::size_t>(
                    0, std::size(controls) - 1)(random)];
                if (std::string_view(name) == "Command3") {
                    QueueAnswer();
                }
                return ClickOnForm1(name);
            }
            case EventKind::UseInfoWindow: {
                QWidget* info = OpenInfoWindow(random);
                if (info == nullptr) {
                    return QStringLiteral("(no information window open)");
                }
                auto* close = info->findChild<QPushButton*>(QStringLiteral("Command1"));
                // Three ways to close the window: half of the time by a click on its button, 30 %
                // with Enter, and 20 % through close(), as the window frame would do it.
                const double how = chance(random);
                if (how < 0.5) {
                    QApplication::setActiveWindow(info);
                    Click(close);
                    return QStringLiteral("click Schließen on ") + info->objectName();
                }
                if (how < 0.8) {
                    QApplication::setActiveWindow(info);
                    Key(close, Qt::Key_Return);
                    return QStringLiteral("Enter on Schließen of ") + info->objectName();
                }
                info->close();
                return QStringLiteral("close ") + info->objectName() +
                       QStringLiteral(" by its frame");
            }
            case EventKind::Quit: {
                QueueAnswer();
                return ClickOnForm1("Command3");
            }
            case EventKind::Pause:
                Pause();
                return QStringLiteral("pause");
            case EventKind::ClickIntoBox: {
                static const char* const boxes[] = {"tfBehälter", "tfNachfüllmenge",
                                                    "tfSollkonzentration", "tfIstkonzentration"};
                const char* name = boxes[std::uniform_int_distribution<std::size_t>(0, 3)(random)];
                auto* box = static_cast<QLineEdit*>(FindControl(form, Q(name)));
                QApplication::setActiveWindow(form);
                // A random column between the two edge pixels, at half height. It decides where
                // the caret lands, and thus where later input goes if no number is typed now.
                const QPoint at(std::uniform_int_distribution<int>(1, box->width() - 2)(random),
                                box->height() / 2);
                Click(box, at);
                QString what = QStringLiteral("click into ") + Q(name);
                if (chance(random) < 0.7) {
                    const QString number = RandomNumber(random);
                    Key(box, Qt::Key_A, Qt::ControlModifier);
                    TypeText(box, number);
                    what += QStringLiteral(", select all, type \"") + number + QLatin1Char('"');
                }
                return what;
            }
            case EventKind::FillInAJob:
                return FillInAJob();
        }
        return QStringLiteral("(no event)");
    }

    // Values a user of the device would really type, so that most calculations pass the
    // check and many land inside the mixing range; now and then the refill exceeds the tank.
    QString FillInAJob() {
        std::uniform_int_distribution<int> tenths(0, 9);
        const int volumen = std::uniform_int_distribution<int>(50, 3000)(random);
        // The amount may exceed the tank by up to a tenth: for 1000 L it lies between 0 and 1100,
        // and anything above 1000 is an overflow.
        const int nachfuell = std::uniform_int_distribution<int>(0, volumen + volumen / 10)(random);
        const int soll = std::uniform_int_distribution<int>(2, 12)(random);
        // At most three below the wanted value and at most one above it, and not negative: a
        // wanted 2 gives 0 to 3. The closeness keeps K moderate, though a small refill can still
        // push it out of range.
        const int ist = std::uniform_int_distribution<int>(std::max(0, soll - 3), soll + 1)(random);
        const QString values[] = {
            QString::number(volumen),
            QString::number(nachfuell),
            QStringLiteral("%1,%2").arg(soll).arg(tenths(random)),
            QStringLiteral("%1,%2").arg(ist).arg(tenths(random)),
        };
        QApplication::setActiveWindow(form);
        Click(in->tfBehälter);
        for (const QString& value : values) {
            // Asked anew for each value, because Enter moves the focus on. The texts end up in the
            // right boxes only as long as the window goes through them in the order of the values.
            QWidget* box = KeyTarget();
            Key(box, Qt::Key_A, Qt::ControlModifier);
            TypeText(box, value);
            Key(box, Qt::Key_Return);
        }
        return QStringLiteral("fill in %1; %2; %3; %4 with Enter")
            .arg(values[0], values[1], values[2], values[3]);
    }

    // Ende answered: mostly No, now and then Yes, which ends this run and starts the next.
    void QueueAnswer() {
        // About one answer in twelve ends the program. A higher share would make the runs too
        // short for states to build up; with none, the shutdown path would go untested.
        const bool yes = std::uniform_real_distribution<double>(0, 1)(random) < 0.08;
        services->answers.push_back(yes ? AnswerYes : AnswerNo);
    }

    // After Yes the program is over: the window must be gone, then a new run begins.
    QString Restart() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The pointer becomes null by itself when the window is destroyed. If it still points
        // somewhere after the deferred deletions, something has kept the window alive, and this is
        // returned as the problem.
        if (!form.isNull()) {
            return QStringLiteral("the calculator window outlived Ende answered Yes");
        }
        // The services go after the window, which was built with a reference to them. Then the
        // leftovers of the old run are dropped; the generator, the step and the counters carry on,
        // so a seed covers the whole sequence of program runs.
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pressedTexts.reset();
        settleAt.reset();
        accessKeyClock.invalidate();
        fault.clear();
        StartRun();
        return {};
    }

    std::uint64_t seed = DefaultSeed;
    int count = DefaultCount;
    std::mt19937_64 random;
    std::unique_ptr<RecordingDesktopServices> services;
    QPointer<Form1> form;
    std::optional<form1test::Form1Insides> in;  // of form, for as long as it lives
    Expected expected;
    QString buttonText;
    std::optional<std::array<QString, 4>> pressedTexts;
    // Index of the first call made after the release of Berechnen or Ende. Both buttons share it,
    // since each command's check runs before another release can overwrite it.
    std::size_t callsAtPress = 0;
    // Calls before this index have been checked by the command that made them; Violation()
    // examines those from here on.
    std::size_t accounted = 0;
    float evaluationPressedWith = 0;
    bool evaluationEnabled = false;
    QString fault;
    // Filled by the signal hooks during a step and cleared at the start of the next, so the trail
    // shows next to an event which buttons it really moved.
    QString notes;
    // A member rather than a loop variable because Event() needs it to work out settleAt.
    int step = 0;
    std::optional<int> settleAt;   // the step after which a pending access-key click must land
    QElapsedTimer accessKeyClock;  // since the latest access key that started a delayed click
    QString lastCalculation = QStringLiteral("no calculation");
    std::set<QString> qtMessages;

    // Counts for the summary: what the run actually reached.
    std::map<Outcome, int> outcomes;
    int runs = 0, clears = 0, evaluations = 0, lateEvaluationClicks = 0, quitsYes = 0, quitsNo = 0;
    long inputs = 0;
};

TEST_F(RandomEvents, EveryEventLeavesTheWindowConsistentWithTheCore) {
    std::deque<QString> trail;
    // Checked before anything is sent, so that a window that is wrong from the start is not blamed
    // on the first event.
    const QString start = Violation();
    ASSERT_TRUE(start.isEmpty()) << "seed " << seed
                                 << ", before the first event: " << start.toStdString();

    QElapsedTimer clock;
    clock.start();
    for (step = 0; step < count; ++step) {
        notes.clear();
        QString what = Event();
        if (settleAt && step >= *settleAt) {
            Pause();
            settleAt.reset();
            what += QStringLiteral(", 100 ms pass");
        }
        // Outside a running event loop a plain sendPostedEvents() leaves deferred deletions in the
        // queue, so they are requested by type in the second call. Without it, closed windows
        // would pile up, and Ende answered Yes would not be completed.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QString problem;
        // The fault has to be read before the restart, because Restart() clears it; a mistake made
        // by Ende answered Yes would otherwise be lost. After a restart Violation() goes on to
        // check the new window.
        if (!fault.isEmpty()) {
            problem = fault;
        } else if (services->ended) {
            what += QStringLiteral(" -> program ended, new run");
            problem = Restart();
        }
        if (problem.isEmpty()) {
            problem = Violation();
        }
        if (problem.isEmpty() && HalfAPairInABox()) {
            problem = QStringLiteral("a box holds half a surrogate pair");
        }
        trail.push_back(QStringLiteral("%1: ").arg(step) + what +
                        (notes.isEmpty()
                             ? QString()
                             : QStringLiteral("  [") + notes.trimmed() + QLatin1Char(']')));
        // Forty steps give enough context to understand most failures, while the complete sequence
        // can be repeated from the seed.
        if (trail.size() > 40) {
            trail.pop_front();
        }
        if (!problem.isEmpty()) {
            std::string history;
            for (const QString& line : trail) {
                history += "  " + line.toStdString() + "\n";
            }
            // Steps count from 0, so a failure in step 122 needs 123 events. Replaying with step +
            // 1 ends exactly with the one that failed.
            ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << problem.toStdString()
                          << "\nreplay with KOLVARON_EVENTS_SEED=" << seed
                          << " KOLVARON_EVENTS_COUNT=" << step + 1 << "\nlast events:\n"
                          << history;
            // Stops at the first problem, because window and model have parted and each further
            // step would just report that again.
            break;
        }
    }
    // Clicks still pending from access keys must land on a consistent window too.
    if (!HasFailure()) {
        Pause();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The last pending click may have been Ende answered Yes. Violation() needs a living
        // window, so a new run has to be started first.
        if (services->ended) {
            EXPECT_TRUE(Restart().isEmpty());
        }
        const QString last = Violation();
        EXPECT_TRUE(last.isEmpty())
            << "seed " << seed << ", after the last event: " << last.toStdString();
    }

    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    std::cout << "[ events   ] " << step << " events (" << inputs << " key presses and clicks) in "
              << seconds << " s: " << (seconds > 0 ? step / seconds : 0) << " events/s, " << runs
              << " program runs\n[ reached  ]";
    // An outcome enters the map when it first happens, so one that is absent from this list was
    // not reached by the run. The counts show whether the weights still exercise the paths that
    // matter.
    for (const auto& [outcome, n] : outcomes) {
        std::cout << ' ' << OutcomeName(outcome) << ' ' << n << ',';
    }
    std::cout << " evaluation " << evaluations << " (and " << lateEvaluationClicks
              << " late clicks on the disabled button), clear " << clears << ", Ende No " << quitsNo
              << ", Ende Yes " << quitsYes << std::endl;
    // Listed for information; a message from Qt does not fail the test.
    for (const QString& message : qtMessages) {
        std::cout << "[ Qt said  ] " << message.toStdString() << '\n';
    }
}

}  // namespace
}  // namespace kolvaron::eventstest
