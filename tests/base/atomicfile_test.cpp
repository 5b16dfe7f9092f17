#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/atomicfile.h"

namespace {

mode_t ModeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 0777;
}

// Templates, the workspace and exported data are written by one writer: a new file gets what
// the user's umask allows (not the 0600 of a temporary file), and a file written again keeps
// the permissions the user gave it.
TEST(AtomicFileTest, FilesGetTheUsersPermissions) {
    QTemporaryDir folder;
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const QString path = folder.filePath(QStringLiteral("new%1.xml").arg(mask));
        const mode_t previous = ::umask(mask);
        const bool written = WriteFileAtomically(path, "<a/>");
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(ModeOf(path), 0666 & ~mask) << "umask " << mask;
    }
    const QString kept = folder.filePath(QStringLiteral("kept.xml"));
    ASSERT_TRUE(WriteFileAtomically(kept, "<a/>"));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(kept, "<b/>"));
    EXPECT_EQ(ModeOf(kept), 0640u);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<b/>"));
}

}  // namespace
