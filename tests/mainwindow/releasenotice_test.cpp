/*
 * Checks the release notice helpers on fixed inputs: how two version strings are compared, how a
 * website host is taken from an address or a bare name, and how the About text is put together
 * from the vendor facts. The About sentence about a later release follows the same comparison that
 * the first test pins down.
 */
#include <gtest/gtest.h>

#include "mainwindow/releasenotice.h"

namespace {

using ReleaseNotice::IsLaterRelease;

TEST(ReleaseNotice, LaterReleaseIsAPlainTextComparison) {
    const struct {
        const char* latest;
        bool later;
    } cases[] = {
        {"5.2.1.2128", false}, {"5.2.1.2129", true}, {"5.3", true}, {"6.0.0.0", true},
        {"5.10.0.0", false},   {"5.2.1.213", true},  {"", false},   {"4.9.9.9999", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLaterRelease(QStringLiteral("5.2.1.2128"), QLatin1String(c.latest)), c.later)
            << c.latest;
    }
}

TEST(ReleaseNotice, WebsiteHostOfAddressOrName) {
    EXPECT_EQ(ReleaseNotice::WebsiteHost(QStringLiteral("https://www.quovale.test/download")),
              QStringLiteral("www.quovale.test"));
    EXPECT_EQ(ReleaseNotice::WebsiteHost(QStringLiteral("www.quovale.example")),
              QStringLiteral("www.quovale.example"));
    EXPECT_EQ(ReleaseNotice::WebsiteHost(QStringLiteral("www.quovale.example/fx")),
              QStringLiteral("www.quovale.example"));
    EXPECT_EQ(ReleaseNotice::WebsiteHost(QString()), QString());
}

TEST(ReleaseNotice, AboutTextWithAndWithoutALaterRelease) {
    ReleaseNotice::AboutFacts facts;
    facts.title = QStringLiteral("Quovale FX");
    facts.noticeLine = QStringLiteral("Copyright (c) Quovale Software.");
    facts.version = QStringLiteral("5.2.1.2128");
    facts.latestVersion = QStringLiteral("5.10.0.0");
    facts.editionSuffix = QStringLiteral(" FX");
    facts.website = QStringLiteral("www.quovale.example");
    EXPECT_EQ(ReleaseNotice::AboutText(facts),
              QStringLiteral("Quovale FX\nCopyright (c) Quovale Software.\nVersion 5.2.1.2128"));

    facts.latestVersion = QStringLiteral("5.3.0.0");
    EXPECT_EQ(ReleaseNotice::AboutText(facts),
              QStringLiteral("Quovale FX\nCopyright (c) Quovale Software.\nVersion 5.2.1.2128\n\n"
                             "A later release of Quovale FX is available for download from our "
                             "website at www.quovale.example"));

    // Missing vendor facts leave an empty line and no sentence.
    facts.noticeLine.clear();
    // The empty notice line still takes its own line, which gives the double newline.
    facts.latestVersion.clear();
    EXPECT_EQ(ReleaseNotice::AboutText(facts), QStringLiteral("Quovale FX\n\nVersion 5.2.1.2128"));
}

}  // namespace
