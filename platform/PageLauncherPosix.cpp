// The watched opener on Linux and other POSIX desktops. The opener is a grandchild: the child
// in between only waits for it and writes its status down a pipe, so the opener belongs to no
// process of ours and lives on when the program ends, exactly like Qt's detached start. The
// child in between waits only as long as a status still counts (an opener that waits for its
// browser would otherwise keep it for hours) and no longer than the program runs.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>

#include "PageLauncher.hpp"

namespace kolvaron {

namespace {

// The child's report: the opener's exit status, or this for an opener that did not run.
constexpr unsigned char NotStarted = 127;

long long MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

[[noreturn]] void RunAndReport(const char* program, const char* address, int report,
                               pid_t programPid, int watchMilliseconds) {
    // Only async-signal-safe calls from here on: this is a copy of a threaded program.
    const long long until = MonotonicMilliseconds() + watchMilliseconds;
    const pid_t opener = fork();
    if (opener == 0) {
        ::close(report);
        setsid();
        char* const argv[] = {const_cast<char*>(program), const_cast<char*>(address), nullptr};
        execv(program, argv);
        _exit(NotStarted);
    }
    unsigned char status = NotStarted;
    if (opener > 0) {
        int raw = 0;
        pid_t waited = 0;
        for (;;) {
            waited = waitpid(opener, &raw, WNOHANG);
            if (waited != 0 && !(waited < 0 && errno == EINTR)) {
                break;
            }
            // Past the limit, or the program gone: the status would tell no one. Ending
            // without a report says so (the opener, in a session of its own, lives on).
            if (getppid() != programPid || MonotonicMilliseconds() >= until) {
                _exit(0);
            }
            const timespec pause{0, 20 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        if (waited == opener) {
            // Killed by a signal is as much a failure as a status other than 0.
            status = WIFEXITED(raw) ? static_cast<unsigned char>(WEXITSTATUS(raw)) : NotStarted;
        }
    }
    // Nobody reads any more once the program has ended; that is no error here.
    [[maybe_unused]] const ssize_t written = ::write(report, &status, 1);
    _exit(0);
}

}  // namespace

QString WatchedPageOpener() {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        return {};
    }
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        return xdgOpen;
    }
    const QString browser = qEnvironmentVariable("BROWSER");
    return browser.isEmpty() ? QString() : QStandardPaths::findExecutable(browser);
}

bool LaunchWatched(QObject* context, const QString& program, const QString& address,
                   std::function<void()> onFailure, int watchMilliseconds) {
    // Made before the fork: the child may not allocate.
    const QByteArray programBytes = program.toLocal8Bit();
    const QByteArray addressBytes = address.toUtf8();
    const pid_t programPid = getpid();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        RunAndReport(programBytes.constData(), addressBytes.constData(), pipeEnds[1], programPid,
                     watchMilliseconds);
    }
    ::close(pipeEnds[1]);

    const int report = pipeEnds[0];
    auto* notifier = new QSocketNotifier(report, QSocketNotifier::Read, context);
    QElapsedTimer started;
    started.start();
    QObject::connect(
        notifier, &QSocketNotifier::activated, notifier,
        [notifier, report, child, started, watchMilliseconds, onFailure = std::move(onFailure)] {
            unsigned char status = NotStarted;
            const ssize_t got = ::read(report, &status, 1);
            if (got < 0 && errno == EINTR) {
                return;  // still readable: called again
            }
            notifier->setEnabled(false);
            ::close(report);
            // The child ends right after its report.
            while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
            // No byte: the watch ended without a verdict (past its limit).
            const bool failed = got == 1 && status != 0 && started.elapsed() < watchMilliseconds;
            // The report may open a modal box, whose event loop can delete the
            // notifier and this function's captures with it: nothing of them is
            // used after.
            const std::function<void()> tell = failed ? onFailure : nullptr;
            notifier->deleteLater();
            if (tell) {
                tell();
            }
        });
    return true;
}

}  // namespace kolvaron
