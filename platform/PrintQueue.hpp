// Printing without holding the window. Plant printers are often slow network printers, and a
// print server may stop answering halfway: every call into the print system (the default
// printer, its description, the job's submission) can wait a minute or more. Done on the
// window's thread, that froze the window, queued the user's clicks and keys for after the
// freeze, and kept a close request or a lost display from ending the program.
//
// Here the window's picture is taken on its own thread, and the rest of the print runs on a
// helper thread while the window goes on answering. Each press is one job; jobs go to the
// print system one after the other, in the order pressed. A job that takes longer than its
// bound is given up with a message; its thread, which may hang in the print system, is left
// to end by itself and never holds the next job or the program's end.
#pragma once

#include <QObject>
#include <QPicture>
#include <QSize>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

namespace kolvaron {

// How long the print system may take to name the default printer; without an answer by then
// there is no printer as far as the user can tell.
inline constexpr int PrinterLookupMilliseconds = 4000;
// How long a whole job may take from its start to its hand-over to the spooler. A network
// printer that answers each request only after a second needs about 17 s.
inline constexpr int PrintJobMilliseconds = 30000;

// How a job ended, as the message the user gets says.
enum class PrintOutcome {
    Printed,     // handed to the spooler complete
    NoPrinter,   // no default printer, or none named in time
    NotStarted,  // the printer refused the start of the document
    Failed,      // the document or its hand-over failed
    NoAnswer,    // the print system did not finish in time; the job may yet arrive
};

struct PrintReport {
    PrintOutcome outcome = PrintOutcome::Printed;
    QString printer;  // the printer's name, where one was found
    QString cause;    // the print system's own word on a failure, may be empty
};

// The German message for a report; empty for a job that printed.
QString PrintMessage(const PrintReport& report);

struct PrintLimits {
    int lookupMilliseconds = PrinterLookupMilliseconds;
    int jobMilliseconds = PrintJobMilliseconds;
};

// Lives on the window's thread; tells each job's end there through onReport.
class PrintQueue : public QObject {
  public:
    using Report = std::function<void(const PrintReport&)>;

    explicit PrintQueue(Report onReport, PrintLimits limits = {});
    ~PrintQueue() override;

    // One job: the picture of a window of the given size, printed on the default printer.
    void submit(QPicture picture, QSize windowSize);

    // True while a job is waiting or being printed; false also once the last one was given up.
    bool busy() const;

    // True while a helper thread, maybe one given up, still runs in the print system. The
    // program must then not tear down Qt under it at its end.
    static bool threadsRunning();

    // Waits until every job handed over has ended or the bound of one job has passed, with the
    // event loop running but taking no input; for the program's end, once its windows are
    // closed, so that a job pressed just before is not lost.
    void finish();

    struct Job;

  private:
    void startNext();
    void check();

    Report onReport_;
    PrintLimits limits_;
    std::deque<std::shared_ptr<Job>> waiting_;
    std::shared_ptr<Job> current_;
    QTimer poll_;
};

}  // namespace kolvaron
