#pragma once
// A private bus with the stand-in platform on it, and a link over a connection of the test's
// own to that bus.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <memory>

#include "platformlink/DBusPlatformLink.h"
#include "support/PrivateBus.h"

// Paths are made by joining string literals at compile time, so they point into the source and
// build folders of the build that made the test.
inline QString fixturePath(const char* name) {
    return QStringLiteral(VARSOLO_SOURCE_DIR "/tests/platformlink/fixtures/") + QLatin1String(name);
}

inline QString standinProgram() {
    return QStringLiteral(VARSOLO_BINARY_DIR "/varsolo-platform-standin");
}

class LinkFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_bus.ok()) << m_bus.error().toStdString();
        m_connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("link-under-test")));
        ASSERT_TRUE(m_connection->isConnected());
        m_link = std::make_unique<TDBusPlatformLink>(*m_connection);
    }
    void TearDown() override {
        m_link.reset();
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("link-under-test"));
    }

    void startStandin(const char* fixture = "platform.json") {
        ASSERT_TRUE(m_standin.start(standinProgram(), m_bus, fixturePath(fixture)))
            << m_standin.error().toStdString();
    }

    TPrivateBus m_bus;
    TStandinProcess m_standin;
    std::unique_ptr<QDBusConnection> m_connection;
    std::unique_ptr<TDBusPlatformLink> m_link;
};
