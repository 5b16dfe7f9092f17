/*
 * Checks that EnsureDefaultTemplate writes QVForex.xml into a template folder when the file is
 * missing, and that the written file loads as a candle chart with volume, Fourier and three
 * indicators. It also checks that an existing file keeps its bytes and that a folder that cannot
 * be made gives false with an error text. Each test works in its own QTemporaryDir.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "chart/defaulttemplate.h"
#include "tempdatahome.h"

namespace {

TEST(DefaultTemplate, IsWrittenWhenMissingAndReadsAsCandlesWithIndicators) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Templates");
    QString error;
    // On failure, the error text is printed with the assertion.
    ASSERT_TRUE(EnsureDefaultTemplate(folder, &error)) << error.toStdString();
    const QString path = folder + QStringLiteral("/QVForex.xml");
    EXPECT_TRUE(ReadFileBytes(path).contains("<Template Name=\"QVForex\"/>"));

    TQVTemplate loaded(folder);
    loaded.LoadTemplate(path);
    EXPECT_EQ(loaded.PriceStyle, 1);  // candle stick
    EXPECT_TRUE(loaded.FourierVisible);
    EXPECT_TRUE(loaded.VolumeVisible);
    EXPECT_EQ(loaded.VolumeColor, qvcolor::Grey);
    ASSERT_EQ(loaded.Indicators.Count(), 3);
    // The indicators are expected in this order, so Item(1) is the trend indicator with period 36
    // and Item(2) the moving average with period 18.
    const IndicatorType kinds[] = {qvitCyclesTrig, qvitTrendic, qvitMovingAverage};
    for (int i = 0; i < 3; ++i) {
        const TQVIndicator& indicator = loaded.Indicators.Item(i);
        EXPECT_EQ(indicator.Function, kinds[i]);
        EXPECT_TRUE(indicator.Active && indicator.Visible) << i;
        EXPECT_EQ(indicator.Width, 1) << i;
    }
    EXPECT_EQ(loaded.Indicators.Item(1).Period, 36);
    EXPECT_EQ(loaded.Indicators.Item(2).Period, 18);
}

TEST(DefaultTemplate, AnExistingFileIsLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/QVForex.xml");
    // Content unlike the default template, so any overwrite would change the bytes.
    WriteFileBytes(path, "<QVTemplate/>");
    EXPECT_TRUE(EnsureDefaultTemplate(dir.path()));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("<QVTemplate/>"));
}

TEST(DefaultTemplate, AFolderThatCannotBeMadeIsReported) {
    QTemporaryDir dir;
    const QString blocked = dir.path() + QStringLiteral("/Templates");
    // A plain file occupies the folder's path, so the folder cannot be created.
    WriteFileBytes(blocked, "a file where the folder should be");
    QString error;
    EXPECT_FALSE(EnsureDefaultTemplate(blocked, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
