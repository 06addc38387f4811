#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/SingleInstance.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", oldRuntime_); }

    QTemporaryDir runtime_;
    QByteArray oldRuntime_;
};

// The first start runs; a second on the same display asks it to show itself; one on
// another display runs beside it; once the first is gone its lock is free again.
TEST_F(SingleInstanceTest, OneProgramPerDisplay) {
    auto first = std::make_unique<SingleInstance>(QStringLiteral("orvanta"), QStringLiteral(":5"));
    EXPECT_TRUE(first->basePath().startsWith(runtime_.path()));
    ASSERT_EQ(first->claim(), SingleInstance::Claim::First);
    QSignalSpy shown(first.get(), &SingleInstance::showRequested);

    SingleInstance second(QStringLiteral("orvanta"), QStringLiteral(":5"));
    EXPECT_EQ(second.claim(), SingleInstance::Claim::AlreadyRunning);
    EXPECT_TRUE(waitUntil([&] { return shown.count() == 1; }));

    SingleInstance otherDisplay(QStringLiteral("orvanta"), QStringLiteral("host/unix:7"));
    EXPECT_EQ(otherDisplay.claim(), SingleInstance::Claim::First);
    EXPECT_FALSE(otherDisplay.basePath().contains(QStringLiteral("host/")));

    first.reset();
    SingleInstance afterwards(QStringLiteral("orvanta"), QStringLiteral(":5"));
    EXPECT_EQ(afterwards.claim(), SingleInstance::Claim::First);
}

}  // namespace
