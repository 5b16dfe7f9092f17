/*
 * Builds the About box text and the sentence announcing a later release from the facts passed in.
 * The sentence is added only when the latest version compares above the running one, and it names
 * just the website's host.
 */
#include "mainwindow/releasenotice.h"

#include <QStringList>
#include <QUrl>

#include "base/version.h"

namespace ReleaseNotice {

bool IsLaterRelease(const QString& current, const QString& latest) {
    return QString::compare(current, latest, Qt::CaseSensitive) < 0;
}

QString WebsiteHost(const QString& website) {
    const QString text = website.trimmed();
    // A text with a scheme is parsed as a URL for its host. Otherwise the text before the first
    // slash is kept, or the whole text when it has none.
    if (text.contains(QStringLiteral("://"))) {
        return QUrl(text).host();
    }
    return text.section(QLatin1Char('/'), 0, 0);
}

QString LaterReleaseSentence(const QString& editionSuffix, const QString& websiteHost) {
    return QStringLiteral("A later release of ") + QLatin1String(Version::kProductName) +
           editionSuffix + QStringLiteral(" is available for download from our website at ") +
           websiteHost;
}

QString AboutText(const AboutFacts& facts) {
    // The empty QString placed after the version line becomes the blank line once the lines are
    // joined with newlines.
    QStringList lines = {facts.title, facts.noticeLine, QStringLiteral("Version ") + facts.version};
    if (IsLaterRelease(facts.version, facts.latestVersion)) {
        lines << QString() << LaterReleaseSentence(facts.editionSuffix, WebsiteHost(facts.website));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace ReleaseNotice
