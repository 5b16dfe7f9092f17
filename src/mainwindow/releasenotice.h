#pragma once

#include <QString>

// The texts of the About box and of the later-release notice.
namespace ReleaseNotice {

// Whether latest names a later release than current. The comparison is a plain ordinal text
// comparison, as releases have always been announced, so "5.10.0.0" is not later than
// "5.2.1.2128"; an empty latest is never later.
bool IsLaterRelease(const QString& current, const QString& latest);

// The host name of the product website: the host of a full address, otherwise the text up to
// the first "/".
QString WebsiteHost(const QString& website);

// "A later release of Quovale FX is available for download from our website at <host>"
QString LaterReleaseSentence(const QString& editionSuffix, const QString& websiteHost);

struct AboutFacts {
    QString title;
    QString noticeLine;
    QString version;
    QString latestVersion;
    QString editionSuffix;
    QString website;
};

// The About box: title, notice line and "Version ..." on lines of their own, then, when a
// later release exists, an empty line and the later-release sentence.
QString AboutText(const AboutFacts& facts);

}  // namespace ReleaseNotice
