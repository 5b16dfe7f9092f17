/*
 * Checks that one running copy holds the data folder through the instance lock. A second copy is
 * refused with an information box and leaves every file as it was. The lock is free again once its
 * first holder has been destroyed.
 */
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "app/instancelock.h"
#include "fakes.h"
#include "tempdatahome.h"

namespace {

// Every file below a folder with its size and modification time.
QStringList Listing(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath())
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    // Sorting removes any dependence on the walk's order. Equal listings before and after mean no
    // file was created, removed, resized or rewritten.
    entries.sort();
    return entries;
}

TEST(InstanceLock, ASecondCopyIsToldAndTouchesNothing) {
    TempDataHome home;
    ScopedFakePlatform platform;
    TQVInstanceLock first(home.DataPath());
    ASSERT_TRUE(first.Take());
    EXPECT_TRUE(QFileInfo::exists(home.DataPath() + QStringLiteral("/qv.lock")));
    // Writing a log after taking the lock lets the listing show that the refused copy neither
    // truncates nor rewrites it.
    WriteFileBytes(home.DataPath() + QStringLiteral("/qv.log"), "the first copy's log\r\n");
    const QStringList before = Listing(home.Path());

    TQVInstanceLock second(home.DataPath());
    EXPECT_FALSE(second.Take());
    EXPECT_EQ(platform.boxes.Texts(), QStringList({"Quovale is already running."}));
    EXPECT_EQ(platform.boxes.Boxes().front().kind, MessageKind::Information);
    EXPECT_EQ(Listing(home.Path()), before);
}

TEST(InstanceLock, IsFreeOnceTheFirstCopyHasEnded) {
    TempDataHome home;
    ScopedFakePlatform platform;
    {
        TQVInstanceLock first(home.DataPath());
        ASSERT_TRUE(first.Take());
    }
    TQVInstanceLock next(home.DataPath());
    EXPECT_TRUE(next.Take());
    EXPECT_TRUE(platform.boxes.Boxes().empty());
}

}  // namespace
