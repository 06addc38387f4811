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

// The lock's file name keeps letters, digits, ".", "_" and "-" and writes "_" for any other
// character; a display's screen number is not part of it.
TEST_F(SingleInstanceTest, FileNamesAndDisplays) {
    const QString prefix = runtime_.path() + QStringLiteral("/orvanta-");
    for (auto [display, part] : {std::pair{":0", "_0"}, {"host.example:10.0", "host.example_10.0"},
                                 {"a b/\u00e7\U0001F600-9_z", "a_b___-9_z"}})
        EXPECT_EQ(SingleInstance(QStringLiteral("orvanta"), QString::fromUtf8(display)).basePath(), prefix + part)
            << display;
    for (auto [display, key] : {std::pair{":0.1", ":0"}, {":0", ":0"}, {"host:12.34", "host:12"},
                                {"host.example:3", "host.example:3"}, {":0.", ":0."}, {":0.x1", ":0.x1"}})
        EXPECT_EQ(SingleInstance::withoutScreenNumber(QString::fromUtf8(display)), QString::fromUtf8(key)) << display;
}

}  // namespace
