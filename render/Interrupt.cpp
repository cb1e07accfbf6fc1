/*
 * Records the first ending signal in one flag, which the work polls through Interruption so that
 * it can stop and clean up; EndByInterruption then ends the process by that same signal.
 * CatchInterrupts installs the handler and leaves it in place, while TerminationsCaught holds it
 * for its own lifetime. Both share the flag, and nothing here clears it.
 */
#include "render/Interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

volatile sig_atomic_t g_signal = 0;

void Record(int signal)
{
    // The first signal wins: a SIGTERM that follows a SIGINT leaves SIGINT as the one the process
    // ends by.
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
    sigset_t caught;
    sigemptyset(&caught);
    for (const int signal : kSignals) {
        // What was ignored when the tool started stays ignored: SIGHUP under nohup, SIGINT
        // in a shell's background job.
        struct sigaction before{};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
        sigaddset(&caught, signal);
    }
    // A signal held back by whoever started the tool arrives now, and is handled as any.
    sigprocmask(SIG_UNBLOCK, &caught, nullptr);
}

namespace {

constexpr int kTerminations[] = {SIGTERM, SIGHUP};

}  // namespace

TerminationsCaught::TerminationsCaught()
{
    struct sigaction action{};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int i = 0; i < 2; ++i) {
        if (sigaction(kTerminations[i], nullptr, &m_before[i]) != 0 ||
            m_before[i].sa_handler != SIG_DFL)
            continue;
        m_caught[i] = sigaction(kTerminations[i], &action, nullptr) == 0;
    }
}

TerminationsCaught::~TerminationsCaught()
{
    for (int i = 0; i < 2; ++i)
        if (m_caught[i])
            sigaction(kTerminations[i], &m_before[i], nullptr);
}

int Interruption() { return g_signal; }

void EndByInterruption()
{
    // SIGTERM is used when no signal was recorded.
    const int signal = g_signal != 0 ? g_signal : SIGTERM;
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // A blocked signal would stay pending after raise instead of ending the process.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    // Reached only if raise returned; the status is the shell's for a signal, 130 for SIGINT.
    _exit(128 + signal);
}
