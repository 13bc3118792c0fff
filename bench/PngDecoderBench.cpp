// SPDX-License-Identifier: MIT
// The PNG decoder against Qt's PNG reader followed by the conversion to premultiplied pixels
// (what the program would otherwise do), on one 256 px picture drawn like an icon for each
// kind: the five 8-bit kinds and the kinds of 16 bits, interlaced and below 8 bits. Run it once
// as it is and once with ORVANTO_BASELINE_PIXELS=1 for the loops of CPUs without AVX2.
#include "PngFileWriter.h"
#include "pictures/PngDecoder.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using pictures::PngDecoder;
using testing_support::PngFileWriter;

namespace {

constexpr int kSide = 256;

// A shaded disc with a dark outline, an anti-aliased rim, a highlight and a white bar on a
// clear ground, as drawn icons are: flat runs, gradients and edges.
struct Drawn {
    int r, g, b, a;
};

Drawn drawnAt(int x, int y)
{
    const double cx = kSide / 2.0, cy = kSide / 2.0, radius = kSide * 0.4;
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    const int alpha = d <= radius - 1 ? 255 : d >= radius + 1 ? 0 : static_cast<int>((radius + 1 - d) * 127.5);
    if (alpha == 0)
        return {0, 0, 0, 0};
    const int t = y * 255 / kSide; // top to bottom
    int r = 40 - t / 8, g = 110 - t / 4, b = 220 - t / 3;
    if (d > radius - 5) { // the outline
        r = r * 3 / 5, g = g * 3 / 5, b = b * 3 / 5;
    } else {
        const double hx = (x - (cx - kSide * 0.1)) / (kSide * 0.18), hy = (y - (cy - kSide * 0.14)) / (kSide * 0.1);
        if (hx * hx + hy * hy < 1) // the highlight: halfway to white
            r = (r + 255) / 2, g = (g + 255) / 2, b = (b + 255) / 2;
        if (std::abs(x - kSide / 2) < kSide / 8 && std::abs(y - kSide * 5 / 8) < kSide / 32) // the bar
            r = g = b = 255;
    }
    return {r, g, b, alpha};
}

// The picture as samples of one kind and depth; palette pictures index a 3-3-2 palette whose
// entry 0 is the clear ground (by tRNS).
PngFileWriter::Image picture(int colourType, int bitDepth, bool interlaced)
{
    PngFileWriter::Image m;
    m.width = m.height = kSide;
    m.colourType = colourType;
    m.bitDepth = bitDepth;
    m.interlaced = interlaced;
    // As libpng's writer filters: no filter for palette images and depths below 8, its adaptive
    // choice for the rest.
    m.filters = {colourType == 3 || bitDepth < 8 ? 0 : PngFileWriter::kAdaptive};
    m.samples = QByteArray(qsizetype(PngFileWriter::rowBytes(m, kSide)) * kSide, '\0');
    auto *out = reinterpret_cast<std::uint8_t *>(m.samples.data());
    const int levels = (1 << bitDepth) - 1;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Drawn d = drawnAt(x, y);
            const int grey = (d.r * 11 + d.g * 16 + d.b * 5) / 32;
            std::vector<int> values; // 0..255 each, scaled to the depth below
            switch (colourType) {
            case 0:
                values = {grey};
                break;
            case 2:
                values = {d.r, d.g, d.b};
                break;
            case 3: {
                const int index = d.a == 0 ? 0 : std::max(1, (d.r >> 5) << 5 | (d.g >> 5) << 2 | d.b >> 6);
                values = {index};
                break;
            }
            case 4:
                values = {grey, d.a};
                break;
            default:
                values = {d.r, d.g, d.b, d.a};
                break;
            }
            for (std::size_t c = 0; c < values.size(); ++c) {
                const std::size_t sample = (std::size_t(y) * kSide + std::size_t(x)) * values.size() + c;
                if (bitDepth == 16) {
                    const int v = values[c] * 257 + (x & 0xFF) % 3; // low bytes that are not all copies
                    out[sample * 2] = static_cast<std::uint8_t>(v >> 8);
                    out[sample * 2 + 1] = static_cast<std::uint8_t>(v & 0xFF);
                } else if (bitDepth == 8) {
                    out[sample] = static_cast<std::uint8_t>(values[c]);
                } else {
                    const int v = colourType == 3 ? values[c] & levels : values[c] * levels / 255;
                    const std::size_t bit = std::size_t(x) * std::size_t(bitDepth);
                    const std::size_t at = std::size_t(y) * PngFileWriter::rowBytes(m, kSide) + bit / 8;
                    out[at] = static_cast<std::uint8_t>(out[at] | v << (8 - bitDepth - int(bit % 8)));
                }
            }
        }
    }
    if (colourType == 3) {
        QByteArray colours;
        for (int i = 0; i <= levels; ++i)
            colours.append(static_cast<char>((i >> 5) * 255 / 7))
                .append(static_cast<char>(((i >> 2) & 7) * 255 / 7))
                .append(static_cast<char>((i & 3) * 85));
        m.beforeData = PngFileWriter::chunk("PLTE", colours) + PngFileWriter::chunk("tRNS", QByteArray(1, '\0'));
    }
    return m;
}

const std::map<std::string, QByteArray> &files()
{
    static const std::map<std::string, QByteArray> all = {
        {"grey_8", PngFileWriter::write(picture(0, 8, false))},
        {"grey_alpha_8", PngFileWriter::write(picture(4, 8, false))},
        {"rgb_8", PngFileWriter::write(picture(2, 8, false))},
        {"rgba_8", PngFileWriter::write(picture(6, 8, false))},
        {"palette_8", PngFileWriter::write(picture(3, 8, false))},
        {"new_rgba_16", PngFileWriter::write(picture(6, 16, false))},
        {"new_rgb_16", PngFileWriter::write(picture(2, 16, false))},
        {"new_grey_16", PngFileWriter::write(picture(0, 16, false))},
        {"new_rgba_8_adam7", PngFileWriter::write(picture(6, 8, true))},
        {"new_rgb_8_adam7", PngFileWriter::write(picture(2, 8, true))},
        {"new_palette_4", PngFileWriter::write(picture(3, 4, false))},
        {"new_grey_1", PngFileWriter::write(picture(0, 1, false))},
    };
    return all;
}

std::span<const std::uint8_t> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const std::uint8_t *>(data.constData()), static_cast<std::size_t>(data.size())};
}

void ours(benchmark::State &state, const std::string &kind)
{
    const QByteArray &png = files().at(kind);
    for (auto _ : state) {
        const QImage image = PngDecoder::decode(bytesOf(png));
        benchmark::DoNotOptimize(image.constBits());
        if (image.isNull())
            state.SkipWithError("nothing decoded");
    }
}

void qt(benchmark::State &state, const std::string &kind)
{
    const QByteArray &png = files().at(kind);
    for (auto _ : state) {
        QImage image;
        image.loadFromData(png, "PNG");
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        benchmark::DoNotOptimize(image.constBits());
        if (image.isNull())
            state.SkipWithError("Qt's reader read nothing");
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const auto &[kind, png] : files()) {
        benchmark::RegisterBenchmark((kind + "/ours").c_str(), ours, kind);
        benchmark::RegisterBenchmark((kind + "/qt_png").c_str(), qt, kind);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
