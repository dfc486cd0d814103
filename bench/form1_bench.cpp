// The calculator window's two commands a user waits for, offscreen with the recording services:
// "&Berechnen" from the click to the last visible result caption painted, and "&Auswertung der
// Berechung" from the click to the widened window painted. Run:
// build-bench/bench/kolvaron_form1_bench.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <memory>
#include <vector>

#include "ControlProbes.hpp"
#include "Fonts.hpp"
#include "Form1/Form1.hpp"
#include "RecordingDesktopServices.hpp"
#include "common/DesignStyle.hpp"

using namespace kolvaron;

namespace {

// Counts paint events of widgets: a command is done for the user only once its result is on
// the screen, not when the handler returns.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(std::vector<QWidget*> targets)
        : targets_(std::move(targets)), paints_(targets_.size()) {
        for (QWidget* w : targets_) w->installEventFilter(this);
    }
    ~PaintCounter() override {
        for (QWidget* w : targets_) w->removeEventFilter(this);
    }
    bool allPainted() const {
        for (int n : paints_)
            if (n == 0) return false;
        return true;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (std::size_t i = 0; i < targets_.size(); ++i)
                if (watched == targets_[i]) ++paints_[i];
        }
        return false;
    }

  private:
    std::vector<QWidget*> targets_;
    std::vector<int> paints_;
};

void Flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Runs the event loop until every watched widget has painted; false if one never did.
bool PumpUntilPainted(const PaintCounter& counter) {
    for (int i = 0; i < 1000 && !counter.allPainted(); ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return counter.allPainted();
}

// The result labels the user can see in the current layout (the compact one clips the
// evaluation panel, whose labels then never paint).
std::vector<QWidget*> VisibleCaptions(Form1& form) {
    std::vector<QWidget*> shown;
    for (const char* name : {"Konzentration", "Konzentrat", "Wasser", "Menge", "Dauer"}) {
        QWidget* label = FindControl(&form, QString::fromUtf8(name));
        if (!label->visibleRegion().isEmpty()) shown.push_back(label);
    }
    return shown;
}

template <typename T>
T* Control(Form1* form, const char* name) {
    return qobject_cast<T*>(FindControl(form, QString::fromUtf8(name)));
}

struct LoadedForm {
    RecordingDesktopServices services;
    Form1* form = nullptr;

    LoadedForm() {
        form = new Form1(services, NumberFormat::German());
        services.setFactory(WindowId::Form1, [f = form] { return f; });
        form->Form_Load();
        (void)QTest::qWaitForWindowExposed(form);
        Flush();
        services.calls.clear();
    }
    ~LoadedForm() { services.UnloadWindow(WindowId::Form1); }

    void Fill(const std::array<const char*, 4>& t) {
        const char* boxes[] = {"tfBehälter", "tfNachfüllmenge", "tfSollkonzentration",
                               "tfIstkonzentration"};
        for (std::size_t i = 0; i < t.size(); ++i)
            Control<QLineEdit>(form, boxes[i])->setText(QString::fromUtf8(t[i]));
    }

    // The buttons' clicked signal runs the handler directly: no mouse events, no painting.
    void Run(const char* button) { Control<QPushButton>(form, button)->click(); }
    void Press(const char* button) {
        QTest::mouseClick(Control<QPushButton>(form, button), Qt::LeftButton);
    }
};

constexpr std::array<const char*, 4> InRange{"1.250", "120", "5,5", "5"};
constexpr std::array<const char*, 4> AboveMaximum{"2000", "50", "9,5", "2"};

// Reset and typing happen outside the timed part; a fresh reset each time means every caption
// really changes, so the labels have to repaint.
void Berechnen(benchmark::State& state, const std::array<const char*, 4>& inputs) {
    LoadedForm f;
    for (auto _ : state) {
        state.PauseTiming();
        f.Run("Command2");
        f.Fill(inputs);
        Flush();
        PaintCounter captions(VisibleCaptions(*f.form));
        state.ResumeTiming();

        f.Press("Command1");
        if (!PumpUntilPainted(captions)) {
            state.SkipWithError("a visible caption was never painted");
            break;
        }
    }
    // A warning box would cost a real user far more than the calculation: say when one came.
    if (!f.services.messages().isEmpty()) state.SetLabel("with warning box (recorded)");
}
BENCHMARK_CAPTURE(Berechnen, InRange, InRange)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Berechnen, AboveMaximum_red, AboveMaximum)->Unit(benchmark::kMicrosecond);

// Widening repaints the whole window: background tiles, photos and all controls.
void Auswertung(benchmark::State& state) {
    LoadedForm f;
    for (auto _ : state) {
        state.PauseTiming();
        f.Run("Command2");
        f.Fill(InRange);
        f.Run("Command1");
        Flush();
        PaintCounter window({f.form});
        state.ResumeTiming();

        f.Press("Command6");
        if (!PumpUntilPainted(window) || f.form->layout() != Form1::Layout::Wide) {
            state.SkipWithError("the wide window was never painted");
            break;
        }
    }
}
BENCHMARK(Auswertung)->Unit(benchmark::kMicrosecond);

// The handlers alone, without event delivery and painting, to tell the two apart.
void HandlerOnly(benchmark::State& state) {
    LoadedForm f;
    f.Fill(InRange);
    for (auto _ : state) {
        f.Run("Command1");
        f.Run("Command6");
    }
}
BENCHMARK(HandlerOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

// The offscreen platform warns on every resize and raise; that would bury the figures.
QtMessageHandler standardHandler = nullptr;
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (standardHandler) standardHandler(type, context, message);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    standardHandler = qInstallMessageHandler(QuietOffscreen);
    QApplication app(argc, argv);
    RegisterDesignFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
