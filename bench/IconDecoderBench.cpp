// SPDX-License-Identifier: MIT
// The icon decoder against Qt's own ICO plugin and Qt's PNG reader on the same files, and
// against the floors of copying the decoded pixels once and, for a PNG entry, of inflating
// its image data alone, all in one run. Each file also as LoadPicture reads it now (its
// headers, and the cheapest image that shows the file shows anything) and as a choice shows it
// (every image the windows ask), against decoding every image, as LoadPicture did before. And
// the hostile files the tests make, each shown as a choice shows it, judged against its clean
// twin (the same images as an encoder stores them) and against the ordinary icon of six images.
#include "HostileIcons.h"
#include "IconFileWriter.h"
#include "PngFileWriter.h"
#include "ShownImages.h"
#include "base/RuntimeError.h"
#include "pictures/FilePictureLoader.h"
#include "pictures/IconDecoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>

using pictures::FilePictureLoader;
using pictures::IconDecoder;
using testing_support::HostileIcons;
using testing_support::IconFileWriter;
using testing_support::PngFileWriter;

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const std::uint8_t *>(data.constData()), static_cast<std::size_t>(data.size())};
}

// A picture with some structure (gradients, a circle of alpha), so PNG has work to do.
QRgb pixelAt(int x, int y, int side)
{
    const int dx = x - side / 2, dy = y - side / 2;
    // Opaque inside a disc, a soft rim, transparent outside: as drawn icons are.
    const int d2 = dx * dx + dy * dy, r2 = side * side / 5;
    const int alpha = d2 < r2 ? 255 : d2 < r2 + side * 2 ? 128 : 0;
    return qRgba(x * 255 / side, y * 255 / side, (x ^ y) & 0xFF, alpha);
}

IconFileWriter::Entry bitmapEntry(int side, int bpp)
{
    IconFileWriter::Bitmap b;
    b.width = b.height = side;
    b.bpp = bpp;
    if (bpp <= 8)
        for (int i = 0; i < (1 << bpp); ++i)
            b.palette.push_back(qRgb(i * 37 % 256, i * 91 % 256, i * 13 % 256));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const QRgb c = pixelAt(x, y, side);
            b.pixels.push_back(bpp <= 8    ? static_cast<std::uint32_t>((x + y * 3) % (1 << bpp))
                               : bpp == 24 ? (c & 0xFFFFFF)
                                           : c);
            // Transparent outside a disc and in a few speckles, as drawn icons are.
            const int dx = x - side / 2, dy = y - side / 2;
            b.transparent.push_back(dx * dx + dy * dy > side * side / 4 || (x * y) % 97 == 1);
        }
    return IconFileWriter::entryFor(b);
}

QImage pngImage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, pixelAt(x, y, side));
    return image;
}

IconFileWriter::Entry pngEntry(int side)
{
    IconFileWriter::Entry e;
    e.data = IconFileWriter::png(pngImage(side));
    return e;
}

const std::map<std::string, QByteArray> &files()
{
    static const std::map<std::string, QByteArray> all = {
        {"1bpp_32", IconFileWriter::icon({bitmapEntry(32, 1)})},
        {"8bpp_32", IconFileWriter::icon({bitmapEntry(32, 8)})},
        {"24bpp_mask_32", IconFileWriter::icon({bitmapEntry(32, 24)})},
        {"32bpp_16_32_48", IconFileWriter::icon({bitmapEntry(16, 32), bitmapEntry(32, 32), bitmapEntry(48, 32)})},
        {"six_with_png_256", IconFileWriter::icon({bitmapEntry(16, 32), bitmapEntry(24, 32), bitmapEntry(32, 32),
                                                   bitmapEntry(48, 32), bitmapEntry(64, 32), pngEntry(256)})},
        {"png_256", IconFileWriter::icon({pngEntry(256)})},
    };
    return all;
}

// What LoadPicture does with the bytes of a file, read: the picture, or its refusal.
pictures::PicturePtr load(const QByteArray &file)
{
    try {
        return FilePictureLoader::fromBytes(file, QStringLiteral("bench.ico"));
    } catch (const base::RuntimeError &) {
        return nullptr;
    }
}

// What choosing the file costs of the decoder: LoadPicture, then every image the windows ask.
std::size_t show(const QByteArray &file)
{
    const pictures::PicturePtr picture = load(file);
    return picture ? ShownImages::of(*picture).size() : 0;
}

void loaded(benchmark::State &state, const std::string &kind)
{
    const QByteArray &file = files().at(kind);
    for (auto _ : state) {
        pictures::PicturePtr picture = load(file);
        benchmark::DoNotOptimize(picture.get());
        if (!picture)
            state.SkipWithError("refused");
    }
}

void shown(benchmark::State &state, const std::string &kind)
{
    const QByteArray &file = files().at(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(show(file));
}

// Every image decoded: what LoadPicture did before it decoded only what is asked.
void ours(benchmark::State &state, const std::string &kind)
{
    const QByteArray &file = files().at(kind);
    for (auto _ : state) {
        IconDecoder::Result result = IconDecoder::decode(bytesOf(file));
        benchmark::DoNotOptimize(result.images.data());
        if (result.images.empty())
            state.SkipWithError("nothing decoded");
    }
}

// The costliest picture the decoder takes, for scale: 1024 x 1024 at 16 bits, RGBA, Paeth on
// every row, and nearly every pixel neither clear nor opaque, so that no loop takes a short cut.
// A hostile file that shows such a picture (a deep bomb of this content, say) costs this much.
const QByteArray &largestPicture()
{
    static const QByteArray file = [] {
        PngFileWriter::Image m;
        m.width = m.height = IconDecoder::kMaxPngSide;
        m.colourType = 6;
        m.bitDepth = 16;
        m.filters = {4};
        m.samples = QByteArray(qsizetype(PngFileWriter::rowBytes(m, m.width)) * m.height, '\0');
        auto *out = reinterpret_cast<std::uint8_t *>(m.samples.data());
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const QRgb c = pixelAt(x / 4, y / 4, m.width / 4);
                const int values[4] = {qRed(c), qGreen(c), qBlue(c), 1 + (x * 7 + y * 3) % 254};
                for (const int v : values) {
                    const int wide = v * 257 + (x * y) % 200;
                    *out++ = static_cast<std::uint8_t>(std::min(wide, 65535) >> 8);
                    *out++ = static_cast<std::uint8_t>(std::min(wide, 65535));
                }
            }
        IconFileWriter::Entry e;
        e.data = PngFileWriter::write(m);
        return IconFileWriter::icon({e});
    }();
    return file;
}

void largest(benchmark::State &state)
{
    for (auto _ : state) {
        IconDecoder::Result result = IconDecoder::decode(bytesOf(largestPicture()));
        benchmark::DoNotOptimize(result.images.data());
        if (result.images.empty())
            state.SkipWithError("nothing decoded");
    }
}

const std::vector<HostileIcons::File> &hostileFiles()
{
    return HostileIcons::all(HostileIcons::Size::Full);
}

// A hostile file chosen: LoadPicture and every image the windows ask, whatever it shows.
void hostile(benchmark::State &state, std::size_t index)
{
    const HostileIcons::File &file = hostileFiles().at(index);
    for (auto _ : state)
        benchmark::DoNotOptimize(show(file.bytes));
}

// Its twin, chosen the same way.
void twin(benchmark::State &state, std::size_t index)
{
    const HostileIcons::File &file = hostileFiles().at(index);
    for (auto _ : state)
        benchmark::DoNotOptimize(show(file.clean));
}

void qtIco(benchmark::State &state, const std::string &kind)
{
    QByteArray file = files().at(kind);
    for (auto _ : state) {
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "ico");
        int count = 0;
        do {
            QImage image = reader.read();
            benchmark::DoNotOptimize(image.constBits());
            count += image.isNull() ? 0 : 1;
        } while (reader.jumpToNextImage());
        if (!count)
            state.SkipWithError("Qt's ICO plugin read nothing");
    }
}

// Qt's PNG reader on the PNG entry's bytes, with the conversion to premultiplied pixels that
// the decoder did after it before it read such entries itself.
void qtPng(benchmark::State &state, const std::string &)
{
    const QByteArray png = IconFileWriter::png(pngImage(256));
    for (auto _ : state) {
        QImage image;
        image.loadFromData(png, "PNG");
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// A floor for the PNG entry: inflating its image data into a buffer made once, nothing else.
void inflate(benchmark::State &state, const std::string &)
{
    const QByteArray png = IconFileWriter::png(pngImage(256));
    QByteArray stream;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto *p = reinterpret_cast<const std::uint8_t *>(png.constData() + at);
        const qsizetype length = qsizetype(p[0]) << 24 | qsizetype(p[1]) << 16 | qsizetype(p[2]) << 8 | p[3];
        if (std::memcmp(p + 4, "IDAT", 4) == 0)
            stream += png.mid(at + 8, length);
        at += 12 + length;
    }
    std::vector<std::uint8_t> raw(std::size_t{256} * (1 + 256 * 4));
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        if (libdeflate_zlib_decompress(d, stream.constData(), std::size_t(stream.size()), raw.data(), raw.size(),
                                       nullptr) != LIBDEFLATE_SUCCESS)
            state.SkipWithError("the image data did not inflate");
        benchmark::DoNotOptimize(raw.data());
        benchmark::ClobberMemory();
    }
    libdeflate_free_decompressor(d);
}

// The floor: copying the decoded pixels once.
void copy(benchmark::State &state, const std::string &kind)
{
    const IconDecoder::Result decoded = IconDecoder::decode(bytesOf(files().at(kind)));
    std::size_t total = 0;
    for (const auto &entry : decoded.images)
        total += static_cast<std::size_t>(entry.image.sizeInBytes());
    // Each image goes to a target half a page off its source's place in a page: a target at
    // nearly the same place in its page as the source makes the copy many times slower on
    // some CPUs (4 KiB aliasing), and where the decoded images land depends on what the
    // process did before.
    constexpr std::size_t kPage = 4096, kSkew = 2048;
    std::vector<uchar> target(total + decoded.images.size() * kPage);
    std::vector<uchar *> places;
    uchar *at = target.data();
    for (const auto &entry : decoded.images) {
        const auto source = reinterpret_cast<std::uintptr_t>(entry.image.constBits());
        const auto here = reinterpret_cast<std::uintptr_t>(at);
        at += ((source + kSkew) % kPage + kPage - here % kPage) % kPage;
        places.push_back(at);
        at += static_cast<std::size_t>(entry.image.sizeInBytes());
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            const QImage &image = decoded.images[i].image;
            std::memcpy(places[i], image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(total));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const auto &[kind, file] : files()) {
        benchmark::RegisterBenchmark((kind + "/ours").c_str(), ours, kind);
        benchmark::RegisterBenchmark((kind + "/load").c_str(), loaded, kind);
        benchmark::RegisterBenchmark((kind + "/shown").c_str(), shown, kind);
        benchmark::RegisterBenchmark((kind + "/qt_ico").c_str(), qtIco, kind);
        benchmark::RegisterBenchmark((kind + "/copy").c_str(), copy, kind);
    }
    for (std::size_t i = 0; i < hostileFiles().size(); ++i) {
        benchmark::RegisterBenchmark(("hostile_" + hostileFiles()[i].name + "/shown").c_str(), hostile, i);
        benchmark::RegisterBenchmark(("hostile_" + hostileFiles()[i].name + "/twin").c_str(), twin, i);
    }
    benchmark::RegisterBenchmark("largest_16bit_1024/ours", largest);
    benchmark::RegisterBenchmark("png_256/qt_png", qtPng, std::string());
    benchmark::RegisterBenchmark("png_256/inflate", inflate, std::string());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
