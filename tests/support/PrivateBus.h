#pragma once
// A session bus of the test's own: a dbus-daemon started for the fixture and ended with it,
// so that tests of the platform link never meet the user's bus or each other. Also starts the
// stand-in platform on that bus.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>

class TPrivateBus {
  public:
    TPrivateBus();   // starts the daemon; see ok() and error()
    ~TPrivateBus();  // ends it
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;

    void end();  // ends the daemon now: every connection to it breaks
    bool ok() const { return !m_address.isEmpty(); }
    const QString& error() const { return m_error; }
    const QString& address() const { return m_address; }
    // This process's environment with DBUS_SESSION_BUS_ADDRESS pointing at this bus.
    QProcessEnvironment environment() const;

  private:
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};

// varsolo-platform-standin serving a description on a private bus until end() or destruction.
class TStandinProcess {
  public:
    TStandinProcess() = default;
    ~TStandinProcess();
    TStandinProcess(const TStandinProcess&) = delete;
    TStandinProcess& operator=(const TStandinProcess&) = delete;

    // Starts program with the description and waits until it says it serves its bus name.
    // False with error() saying why (its stderr included) when it ends or stays silent.
    bool start(const QString& program, const TPrivateBus& bus, const QString& description);
    // SIGTERM, then waits for the exit; the exit status, or -1 when it did not end cleanly.
    int end();
    // Waits for the stand-in to end by itself; its exit status, or -1 when it does not end.
    int waitForExit();
    const QString& error() const { return m_error; }

  private:
    std::unique_ptr<QProcess> m_process;
    QString m_error;
};
