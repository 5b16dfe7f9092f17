/*
 * Tests TQVVendorConfig::Load, which merges an installed INI file and an override file into one
 * struct of vendor values. A value named in the override replaces the installed one, and every
 * other value keeps what the installed file gave. Missing files leave strings empty, FeedPort at
 * 8085 and DataApplicationPresent true.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/vendorconfig.h"
#include "tempdatahome.h"

TEST(VendorConfig, OverrideFileReplacesOnlyTheValuesItNames) {
    QTemporaryDir dir;
    const QString installed = dir.filePath(QStringLiteral("installed.ini"));
    const QString override = dir.filePath(QStringLiteral("override.ini"));
    WriteFileBytes(installed,
                   "[Support]\nHelpLink=https://help.example/\nSupportAddress=a@b.example\n"
                   "[Release]\nNoticeLine=\"Copyright (c) 2026, Quovale\"\nLatestVersion=5.3\n"
                   "[Sharenet]\nFeedHost1=one.example\nFeedPort=8085\nWebServer=web.example\n");
    WriteFileBytes(override,
                   "[Sharenet]\nFeedHost1=127.0.0.1\nFeedPort=18085\n"
                   "WebServer=127.0.0.1:18080\n[eSignal]\nDataApplication=absent\n");

    const TQVVendorConfig config = TQVVendorConfig::Load(installed, override);
    EXPECT_EQ(config.HelpLink, QStringLiteral("https://help.example/"));
    EXPECT_EQ(config.NoticeLine, QStringLiteral("Copyright (c) 2026, Quovale"));
    EXPECT_EQ(config.LatestVersion, QStringLiteral("5.3"));
    EXPECT_EQ(config.FeedHost1, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(config.FeedPort, 18085);
    EXPECT_EQ(config.WebServer, QStringLiteral("127.0.0.1:18080"));
    // DataApplication=absent in the override clears DataApplicationPresent. ESignalAppId stays
    // empty because neither file names it.
    EXPECT_FALSE(config.DataApplicationPresent);
    EXPECT_TRUE(config.ESignalAppId.isEmpty());
}

TEST(VendorConfig, MissingFilesGiveEmptyValues) {
    const TQVVendorConfig config =
        TQVVendorConfig::Load(QStringLiteral("/nonexistent/a.ini"), QString());
    EXPECT_TRUE(config.HelpLink.isEmpty());
    EXPECT_TRUE(config.SupportAddress.isEmpty());
    EXPECT_EQ(config.FeedPort, 8085);
    EXPECT_TRUE(config.DataApplicationPresent);
}
