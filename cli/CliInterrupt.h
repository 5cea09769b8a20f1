#pragma once
// Ctrl+C (SIGINT) or SIGTERM while a run or sweep goes on: for as long as an instance lives, the
// first one sets the flag, which stops the trials and keeps the output file from being
// committed, so that the command ends as cancelled with that file left as it was; a second one
// ends the process at once, as it would without this. The handlers that were there before come
// back when the instance goes. One instance at a time.
#include <signal.h>

#include <atomic>

class TCliInterrupt {
  public:
    TCliInterrupt();  // installs the handlers and clears the flag
    ~TCliInterrupt();
    TCliInterrupt(const TCliInterrupt&) = delete;
    TCliInterrupt& operator=(const TCliInterrupt&) = delete;

    // False when the system refused the handlers; the signals then end the process as usual.
    bool installed() const { return m_installed; }
    static const std::atomic<bool>& flag();

  private:
    struct sigaction m_previousInt {};
    struct sigaction m_previousTerm {};
    bool m_installed = false;
};
