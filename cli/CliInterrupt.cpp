/*
 * Installs one handler for SIGINT and SIGTERM that only stores true in a lock-free atomic flag.
 * The constructor clears the flag and keeps the previous handlers, and the destructor puts them
 * back.
 */
#include "CliInterrupt.h"

namespace {
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int) { g_interrupted.store(true); }
}  // namespace

TCliInterrupt::TCliInterrupt() {
    g_interrupted.store(false);
    struct sigaction action {};
    action.sa_handler = &onInterrupt;
    sigemptyset(&action.sa_mask);
    // The handler goes after the first signal: a second one takes the default way.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    const bool interrupt = sigaction(SIGINT, &action, &m_previousInt) == 0;
    const bool terminate = sigaction(SIGTERM, &action, &m_previousTerm) == 0;
    m_installed = interrupt && terminate;
    // It is both signals or neither: if one sigaction failed, the one that succeeded is undone, so
    // the signals behave as before.
    if (!m_installed) {
        if (interrupt) sigaction(SIGINT, &m_previousInt, nullptr);
        if (terminate) sigaction(SIGTERM, &m_previousTerm, nullptr);
    }
}

TCliInterrupt::~TCliInterrupt() {
    if (!m_installed) return;
    sigaction(SIGINT, &m_previousInt, nullptr);
    sigaction(SIGTERM, &m_previousTerm, nullptr);
}

const std::atomic<bool>& TCliInterrupt::flag() { return g_interrupted; }
