/*
 * Runs a private dbus-daemon for one fixture, plus a child program bound to it. TPrivateBus starts
 * the daemon in its constructor and takes the bus address from the first line the daemon prints.
 * If that fails, the address stays empty, so ok() is false and m_error says why.
 * TStandinProcess::start runs a program with environment() and waits for its "Serving " line.
 * end() and waitForExit() give the code of a normal exit, or -1, and then drop the process.
 */
#include "PrivateBus.h"

namespace {
// Generous: a loaded machine may take a while to start a process. Nothing measures it.
constexpr int kStartWaitMs = 30000;
}  // namespace

TPrivateBus::TPrivateBus() {
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    // --print-address=1 writes the address to descriptor 1, which is the stdout read below.
    // --nofork keeps the daemon a child process that end() can stop.
    m_daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    m_daemon.start();
    if (!m_daemon.waitForStarted(kStartWaitMs)) {
        m_error = QStringLiteral("dbus-daemon does not start: ") + m_daemon.errorString();
        return;
    }
    // The address may arrive in pieces, so reading waits for a whole line. A timeout or an early
    // exit leaves m_address empty.
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(kStartWaitMs)) {
            m_error = QStringLiteral("dbus-daemon gave no address: ") +
                      QString::fromLocal8Bit(m_daemon.readAllStandardError());
            return;
        }
    }
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
}

TPrivateBus::~TPrivateBus() { end(); }

void TPrivateBus::end() {
    // Returns at once when the daemon never started or end() already ran, so the destructor does
    // nothing after an explicit end().
    if (m_daemon.state() == QProcess::NotRunning) return;
    m_daemon.terminate();
    // SIGTERM first. The daemon is killed only if it ignores SIGTERM for kStartWaitMs, and the
    // last wait reaps the killed process.
    if (!m_daemon.waitForFinished(kStartWaitMs)) m_daemon.kill();
    m_daemon.waitForFinished();
}

QProcessEnvironment TPrivateBus::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return env;
}

TStandinProcess::~TStandinProcess() { end(); }

bool TStandinProcess::start(const QString& program, const TPrivateBus& bus,
                            const QString& description) {
    // A repeated start first ends and drops the earlier child, so this object holds at most one
    // process.
    end();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(bus.environment());
    m_process->start(program, {description});
    QByteArray said;
    // The first read may hold only part of the line, so output is gathered until it contains a
    // newline.
    while (!said.contains('\n')) {
        if (!m_process->waitForReadyRead(kStartWaitMs)) {
            // Gives a dying process time to exit, so that its stderr is complete before it goes
            // into the message.
            m_process->waitForFinished(kStartWaitMs);
            m_error = QStringLiteral("the stand-in did not start serving: %1 %2")
                          .arg(m_process->errorString(),
                               QString::fromLocal8Bit(m_process->readAllStandardError()));
            m_process.reset();
            return false;
        }
        said += m_process->readAllStandardOutput();
    }
    // Only the start of the first output is checked. On a mismatch the process is kept, and a
    // later end() or the destructor stops it.
    if (!said.startsWith("Serving ")) {
        m_error = QStringLiteral("the stand-in said: ") + QString::fromLocal8Bit(said);
        return false;
    }
    return true;
}

int TStandinProcess::waitForExit() {
    // On -1 the process is kept, so end() can still stop it or reap it.
    if (!m_process || !m_process->waitForFinished(kStartWaitMs) ||
        m_process->exitStatus() != QProcess::NormalExit)
        return -1;
    const int status = m_process->exitCode();
    m_process.reset();
    return status;
}

int TStandinProcess::end() {
    if (!m_process) return -1;
    int status = -1;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (m_process->waitForFinished(kStartWaitMs) &&
            m_process->exitStatus() == QProcess::NormalExit)
            status = m_process->exitCode();
        else
            m_process->kill();
        m_process->waitForFinished();
    } else if (m_process->exitStatus() == QProcess::NormalExit) {
        status = m_process->exitCode();
    }
    m_process.reset();
    return status;
}
