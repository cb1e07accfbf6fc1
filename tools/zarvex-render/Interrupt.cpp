/*
 * Remembers the first SIGINT, SIGTERM or SIGHUP for the work to poll, and at the end lets the
 * process die by that same signal, so that its parent sees an interruption and not a plain exit.
 */
#include "tools/zarvex-render/Interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

volatile sig_atomic_t g_signal = 0;

void Record(int signal)
{
    if (g_signal == 0)
        g_signal = signal;
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void CatchInterrupts()
{
    struct sigaction action{};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

int Interruption() { return g_signal; }

void EndByInterruption()
{
    const int signal = g_signal != 0 ? g_signal : SIGTERM;
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    // A blocked signal would stay pending after raise, and the process would live on.
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    _exit(128 + signal);
}
