// The printer lookup on a helper thread, waited for with the event loop running.
#include "PrinterLookup.hpp"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPrinterInfo>
#include <QTimer>
#include <chrono>
#include <future>
#include <thread>

namespace kolvaron {

namespace {

// The lookup under way, kept across calls: a press while an earlier lookup still hangs waits
// for that one, so a hung print system never holds more than one thread.
std::shared_future<QString>& Pending() {
    static std::shared_future<QString> pending;
    return pending;
}

bool Ready(const std::shared_future<QString>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

std::optional<QString> DefaultPrinterName(int timeoutMs) {
    std::shared_future<QString>& pending = Pending();
    if (pending.valid() && Ready(pending)) {
        pending = {};  // an answer that came after its wait may be stale by now: ask afresh
    }
    if (!pending.valid()) {
        std::packaged_task<QString()> task([] { return QPrinterInfo::defaultPrinterName(); });
        pending = task.get_future().share();
        // Detached: a thread that hangs in the print system must not hold the program's end.
        std::thread(std::move(task)).detach();
    }
    const QDeadlineTimer deadline(timeoutMs);
    if (!Ready(pending)) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (Ready(pending) || deadline.hasExpired()) {
                loop.quit();
            }
        });
        poll.start(10);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!Ready(pending)) {
        return std::nullopt;
    }
    const QString name = pending.get();
    pending = {};
    return name;
}

}  // namespace kolvaron
