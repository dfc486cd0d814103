// The print queue: one helper thread per job, started only once the job before it has ended or
// been given up, and watched from the window's thread by a short poll. A helper thread shares
// nothing with the queue but its job, so a thread that hangs in the print system past the
// queue's (and the program's) life touches nothing that is gone.
#include "PrintQueue.hpp"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <atomic>
#include <cstdio>
#include <thread>
#include <utility>

#include "QtText.hpp"
#include "SpoolerStatus.hpp"

namespace kolvaron {

namespace {

const QString DocumentName = QStringLiteral("Kolvaron");

// Helper threads still running, given up or not.
std::atomic<int> runningThreads{0};

enum Phase : int { Waiting, LookingUp, Printing, Ended };

// The window at its size on screen, shrunk to the page if it does not fit, centred at the top.
// A picture plays back at the printer's resolution by itself (it scales from the screen's dots
// per inch to the printer's), so the scale returned is 1 unless the window has to shrink.
struct Placement {
    QPointF topLeft;
    qreal scale = 1.0;
    QSizeF natural;  // the window's size on the page before any shrinking, in printer dots
};

Placement PrintPlacement(const QPicture& picture, QSize windowSize, QPrinter& printer) {
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF natural =
        QSizeF(windowSize) * (qreal(printer.logicalDpiX()) / picture.logicalDpiX());
    QSizeF target = natural;
    if (target.width() > page.width() || target.height() > page.height()) {
        target.scale(page.size(), Qt::KeepAspectRatio);
    }
    // pageRect's origin is in paper coordinates; the painter starts at the page's corner.
    return {QPointF((page.width() - target.width()) / 2.0, 0.0), target.width() / natural.width(),
            natural};
}

}  // namespace

struct PrintQueue::Job {
    QPicture picture;
    QSize windowSize;
    // Written by the helper thread: the printer's name before the phase becomes Printing, the
    // result before it becomes Ended; neither is touched after.
    std::atomic<int> phase{Waiting};
    QString printer;
    PrintReport result;
    // Set by the window's thread once the user has been told the job was given up.
    std::atomic<bool> givenUp{false};
    QElapsedTimer started;  // the window's thread's alone
};

namespace {

PrintReport PrintOnThisThread(PrintQueue::Job& job) {
    PrintReport report;
    const QString name = QPrinterInfo::defaultPrinterName();
    report.printer = name;
    job.printer = name;
    job.phase.store(Printing, std::memory_order_release);
    if (name.isEmpty() || job.givenUp.load()) {
        report.outcome = PrintOutcome::NoPrinter;
        return report;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        report.outcome = PrintOutcome::NoPrinter;
        return report;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(DocumentName);
    printer.setFullPage(false);
    // The user has been told that this print did not come: it must not come late either.
    if (job.givenUp.load()) {
        report.outcome = PrintOutcome::NoAnswer;
        return report;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        report.outcome = PrintOutcome::NotStarted;
        return report;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Placement placement = PrintPlacement(job.picture, job.windowSize, printer);
    painter.translate(placement.topLeft);
    painter.scale(placement.scale, placement.scale);
    // Rendering into a picture clips nothing: a background tile or a control that reaches past
    // the window's edge (the evaluation panel's while the window is compact) would be drawn
    // whole. Only what lies inside the window is seen on screen, so only that is printed.
    painter.setClipRect(QRectF(QPointF(0.0, 0.0), placement.natural));
    painter.drawPicture(0, 0, job.picture);
    // Ending the painter writes the document and hands it to the spooler.
    const bool ended = painter.end();
    // Qt does not pass on a spooler that refused the document (a spool file cut short on a
    // full disk is refused as a bad request, and nothing would say so).
    const QString refused = SpoolerFailureOfLastRequest();
    if (!ended || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted || !refused.isEmpty()) {
        report.outcome = PrintOutcome::Failed;
        report.cause = refused;
    }
    return report;
}

void Launch(const std::shared_ptr<PrintQueue::Job>& job) {
    job->started.start();
    job->phase.store(LookingUp);
    ++runningThreads;
    // Detached: a thread that hangs in the print system must not hold the program's end.
    std::thread([job] {
        job->result = PrintOnThisThread(*job);
        job->phase.store(Ended, std::memory_order_release);
        --runningThreads;
    }).detach();
}

}  // namespace

QString PrintMessage(const PrintReport& report) {
    const std::string printer = report.printer.toStdString();
    switch (report.outcome) {
        case PrintOutcome::Printed:
            return {};
        case PrintOutcome::NoPrinter:
            return QtText(TextId::Print_NoPrinter);
        case PrintOutcome::NotStarted:
            return QtText(TextId::Print_NotStarted, {{"Drucker", printer}});
        case PrintOutcome::Failed:
            return QtText(TextId::Print_Failed, {{"Drucker", printer}}) +
                   (report.cause.isEmpty() ? QString()
                                           : QtText(TextId::Print_FailedCause,
                                                    {{"Meldung", report.cause.toStdString()}}));
        case PrintOutcome::NoAnswer:
            return report.printer.isEmpty()
                       ? QtText(TextId::Print_NoAnswerUnnamed)
                       : QtText(TextId::Print_NoAnswer, {{"Drucker", printer}});
    }
    return {};
}

PrintQueue::PrintQueue(Report onReport, PrintLimits limits)
    : onReport_(std::move(onReport)), limits_(limits) {
    poll_.setInterval(20);
    connect(&poll_, &QTimer::timeout, this, [this] { check(); });
}

PrintQueue::~PrintQueue() = default;

void PrintQueue::submit(QPicture picture, QSize windowSize) {
    auto job = std::make_shared<Job>();
    job->picture = std::move(picture);
    job->windowSize = windowSize;
    waiting_.push_back(std::move(job));
    startNext();
}

bool PrintQueue::busy() const { return current_ != nullptr || !waiting_.empty(); }

bool PrintQueue::threadsRunning() { return runningThreads.load() > 0; }

void PrintQueue::startNext() {
    if (current_ == nullptr && !waiting_.empty()) {
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        Launch(current_);
    }
    if (busy()) {
        poll_.start();
    } else {
        poll_.stop();
    }
}

void PrintQueue::check() {
    if (current_ == nullptr) {
        startNext();
        return;
    }
    const std::shared_ptr<Job> job = current_;
    const int phase = job->phase.load(std::memory_order_acquire);
    const qint64 elapsed = job->started.elapsed();
    PrintReport report;
    if (phase == Ended) {
        report = job->result;
    } else if (phase == LookingUp && elapsed >= limits_.lookupMilliseconds) {
        report.outcome = PrintOutcome::NoPrinter;
    } else if (elapsed >= limits_.jobMilliseconds) {
        report.outcome = PrintOutcome::NoAnswer;
        if (phase >= Printing) {
            report.printer = job->printer;
        }
    } else {
        return;
    }
    job->givenUp.store(phase != Ended);
    current_.reset();
    startNext();
    // Last: the report may open a modal box, whose event loop runs this queue meanwhile.
    if (report.outcome != PrintOutcome::Printed && onReport_) {
        onReport_(report);
    }
}

void PrintQueue::finish() {
    poll_.stop();
    const QDeadlineTimer deadline(limits_.jobMilliseconds);
    // The event loop runs meanwhile: the closed windows leave the screen at once, and the
    // desktop (accessibility bus, window system) gets its answers from a program that ends.
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (current_ != nullptr && current_->phase.load(std::memory_order_acquire) == Ended) {
            // The windows are gone: standard error is the one place left to say it failed.
            if (const QString message = PrintMessage(current_->result); !message.isEmpty()) {
                std::fputs(("kolvaron: " + message + "\n").toUtf8().constData(), stderr);
            }
            current_.reset();
        }
        if (current_ == nullptr && !waiting_.empty()) {
            current_ = std::move(waiting_.front());
            waiting_.pop_front();
            Launch(current_);
        }
        if (!busy() || deadline.hasExpired()) {
            loop.quit();
        }
    });
    tick.start(20);
    if (busy()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (current_ != nullptr) {
        current_->givenUp.store(true);
    }
    current_.reset();
    waiting_.clear();
}

}  // namespace kolvaron
