#include "plot/streamingfill.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void FillStreaming(QImage& image, const QColor& color) {
#if defined(__SSE2__)
    const qsizetype pixels = static_cast<qsizetype>(image.width()) * image.height();
    if (image.depth() == 32 && image.bytesPerLine() == image.width() * 4 && pixels > 0) {
        // The pixel exactly as QImage::fill would write it in this format.
        QImage probe(1, 1, image.format());
        probe.fill(color);
        const quint32 pixel = *reinterpret_cast<const quint32*>(probe.constBits());

        auto* bits = reinterpret_cast<quint32*>(image.bits());
        quint32* const end = bits + pixels;
        // Plain stores up to the first 16-byte boundary and after the last one.
        while (bits < end && reinterpret_cast<std::uintptr_t>(bits) % 16 != 0) {
            *bits++ = pixel;
        }
        const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
        for (; end - bits >= 4; bits += 4) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(bits), four);
        }
        while (bits < end) {
            *bits++ = pixel;
        }
        _mm_sfence();  // the streamed stores are seen before anything later
        return;
    }
#endif
    image.fill(color);
}
