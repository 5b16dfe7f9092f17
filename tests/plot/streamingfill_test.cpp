// The streaming fill writes what QImage::fill writes, to every pixel and no byte more: images
// of 32-bit formats whose size leaves a part before the first and after the last 16-byte
// boundary, images that start off that boundary, rows with padding, and other depths.
#include "plot/streamingfill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

struct FillCase {
    int width;
    int height;
    QImage::Format format;
    QColor color;
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " format " << c.format << " colour "
         << c.color.name(QColor::HexArgb).toStdString();
}

class StreamingFillTest : public testing::TestWithParam<FillCase> {};

TEST_P(StreamingFillTest, WritesWhatQImageFillWrites) {
    const FillCase& c = GetParam();
    QImage expected(c.width, c.height, c.format);
    expected.fill(Qt::black);
    QImage filled = expected.copy();
    expected.fill(c.color);
    FillStreaming(filled, c.color);
    EXPECT_EQ(filled, expected);
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndFormats, StreamingFillTest,
    testing::Values(FillCase{1, 1, QImage::Format_RGB32, Qt::white},
                    FillCase{3, 1, QImage::Format_RGB32, QColor(10, 20, 30)},
                    FillCase{5, 3, QImage::Format_RGB32, Qt::white},
                    FillCase{8, 2, QImage::Format_RGB32, QColor(250, 128, 1)},
                    FillCase{1201, 7, QImage::Format_RGB32, Qt::white},
                    FillCase{7, 5, QImage::Format_ARGB32_Premultiplied, QColor(200, 100, 50, 128)},
                    FillCase{7, 5, QImage::Format_ARGB32, QColor(200, 100, 50, 128)},
                    FillCase{9, 4, QImage::Format_RGB16, QColor(10, 200, 30)},
                    FillCase{9, 4, QImage::Format_RGB888, QColor(10, 200, 30)}));

// An image laid over memory of its own, starting a few bytes past a 16-byte boundary, with
// rows back to back or padded: the bytes around it and in the padding stay as they were.
TEST(StreamingFill, TouchesOnlyThePixelsOfImagesInMemoryOfTheirOwn) {
    constexpr quint32 Untouched = 0x12345678;
    constexpr int Width = 11;
    constexpr int Height = 5;
    for (const int offsetPixels : {0, 1, 2, 3}) {
        for (const int paddingPixels : {0, 2}) {
            SCOPED_TRACE(testing::Message()
                         << "offset " << offsetPixels << ", padding " << paddingPixels);
            const int stride = Width + paddingPixels;
            std::vector<quint32> memory(static_cast<std::size_t>(stride * Height + 16), Untouched);
            quint32* aligned = memory.data();
            while (reinterpret_cast<std::uintptr_t>(aligned) % 16 != 0) {
                ++aligned;
            }
            quint32* const first = aligned + offsetPixels;
            QImage image(reinterpret_cast<uchar*>(first), Width, Height,
                         static_cast<qsizetype>(stride) * 4, QImage::Format_RGB32);
            FillStreaming(image, Qt::white);
            for (std::size_t i = 0; i < memory.size(); ++i) {
                const std::ptrdiff_t at = memory.data() + i - first;
                const bool pixel = at >= 0 && at < stride * Height && at % stride < Width;
                ASSERT_EQ(memory[i], pixel ? 0xffffffffu : Untouched) << "word " << i;
            }
        }
    }
}

}  // namespace
