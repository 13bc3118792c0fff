// SPDX-License-Identifier: MIT
// LoadPicture over the file system.
#include "FilePictureLoader.h"

#include "EncodedImages.h"
#include "IconDecoder.h"
#include "ImageBlock.h"
#include "WorkBudget.h"
#include "base/RuntimeError.h"
#include "files/FileNameCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#if !defined(Q_OS_WIN)
#include "files/FileDescriptor.h"
#include "files/PathOpen.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pictures {

namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic)
{
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// The formats a picture file may really be when it is not an icon, by their first bytes.
const char *otherFormat(std::span<const std::uint8_t> bytes)
{
    if (startsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return "PNG";
    if (startsWith(bytes, {'B', 'M'}))
        return "BMP";
    if (startsWith(bytes, {'G', 'I', 'F', '8'}))
        return "GIF";
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF}))
        return "JPEG";
    return nullptr;
}

std::span<const std::uint8_t> asBytes(const QByteArray &data)
{
    return {reinterpret_cast<const std::uint8_t *>(data.constData()), static_cast<std::size_t>(data.size())};
}

// What reading a file found: its bytes, or that they are the bytes of one of those known.
struct Read {
    QByteArray bytes;
    const QByteArray *same = nullptr;
};

// Qt resource paths, and every path on Windows, go through QFile.
QByteArray readWithQFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw base::RuntimeError(base::ErrorNumber::FileNotFound, path);
    if (!file.open(QIODevice::ReadOnly))
        throw base::RuntimeError(file.error() == QFileDevice::PermissionsError ? base::ErrorNumber::PermissionDenied
                                                                               : base::ErrorNumber::PathFileAccess,
                                 path);
    if (file.isSequential())
        throw base::RuntimeError(base::ErrorNumber::PathFileAccess, path);
    if (file.size() > FilePictureLoader::kMaxFileBytes)
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    return file.readAll();
}

#if !defined(Q_OS_WIN)
int errorFor(int error, const QByteArray &name)
{
    switch (error) {
    case ENOENT: {
        // Missing file or missing folder: tell them apart by the folder.
        const qsizetype slash = name.lastIndexOf('/');
        if (slash <= 0)
            return base::ErrorNumber::FileNotFound;
        struct stat folder = {};
        return files::PathOpen::status(name.left(slash).constData(), folder) == 0 && S_ISDIR(folder.st_mode)
                   ? base::ErrorNumber::FileNotFound
                   : base::ErrorNumber::PathNotFound;
    }
    case ENOTDIR:
        return base::ErrorNumber::PathNotFound;
    case EACCES:
    case EPERM:
        return base::ErrorNumber::PermissionDenied;
    case ENAMETOOLONG:
        return base::ErrorNumber::BadFileName;
    case EIO:
        return base::ErrorNumber::DeviceIO;
    case ENXIO:
    case ENODEV:
        return base::ErrorNumber::DeviceUnavailable;
    default:
        return base::ErrorNumber::PathFileAccess;
    }
}

// One read of up to `size` bytes into `into`: how many came, 0 at the end of the file.
qsizetype readSome(int fd, char *into, qsizetype size, const QString &path)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, static_cast<size_t>(size));
        if (got >= 0)
            return got;
        if (errno != EINTR)
            throw base::RuntimeError(errno == EIO ? base::ErrorNumber::DeviceIO : base::ErrorNumber::PathFileAccess,
                                     path);
    }
}

// Reads the rest of the file into `data`, from `filled` on, as far as its size; what it holds
// now, which may be less than fstat said.
void readRest(int fd, QByteArray &data, qsizetype filled, const QString &path)
{
    while (filled < data.size()) {
        const qsizetype got = readSome(fd, data.data() + filled, data.size() - filled, path);
        if (got == 0)
            break;
        filled += got;
    }
    data.truncate(filled);
}

// Reads a file of the length of `like`, comparing as it goes: no copy of it is made while its
// bytes are those of `like`, and only where they part is the rest gathered.
Read readComparing(int fd, const QByteArray &like, const QString &path)
{
    constexpr qsizetype kBlock = qsizetype{64} * 1024;
    const std::unique_ptr<char[]> block(new char[kBlock]); // left as it is: every byte is read into
    qsizetype filled = 0;
    while (filled < like.size()) {
        const qsizetype got = readSome(fd, block.get(), std::min(kBlock, like.size() - filled), path);
        if (got == 0)
            return {like.left(filled)}; // the file has shrunk since fstat
        if (std::memcmp(block.get(), like.constData() + filled, static_cast<std::size_t>(got)) != 0) {
            QByteArray data(like.size(), Qt::Uninitialized);
            std::memcpy(data.data(), like.constData(), static_cast<std::size_t>(filled));
            std::memcpy(data.data() + filled, block.get(), static_cast<std::size_t>(got));
            readRest(fd, data, filled + got, path);
            return {std::move(data)};
        }
        filled += got;
    }
    return {{}, &like};
}

// Only an ordinary file is read. stat() first, so that a FIFO or a device is never
// opened at all; O_NONBLOCK and fstat() afterwards, for one swapped in between. A path of
// any length: a folder the lists show deeper than PATH_MAX holds files to read too.
Read readRegularFile(const QString &path, std::initializer_list<const QByteArray *> known)
{
    const QByteArray name = files::FileNameCodec::encode(path);
    struct stat info = {};
    if (files::PathOpen::status(name.constData(), info) != 0)
        throw base::RuntimeError(errorFor(errno, name), path);
    if (!S_ISREG(info.st_mode))
        throw base::RuntimeError(base::ErrorNumber::PathFileAccess, path);

    const files::FileDescriptor fd(files::PathOpen::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        throw base::RuntimeError(errorFor(errno, name), path);
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw base::RuntimeError(base::ErrorNumber::PathFileAccess, path);
    if (info.st_size > FilePictureLoader::kMaxFileBytes)
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);

    for (const QByteArray *like : known) {
        if (like && like->size() == info.st_size && !like->isEmpty())
            return readComparing(fd.get(), *like, path);
    }
    // Read what the file holds now; it may have shrunk or grown since fstat.
    QByteArray data(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    readRest(fd.get(), data, 0, path);
    return {std::move(data)};
}
#endif

// A PNG under an icon's name: one image, read by the same decoder under the same budget and
// rules as a PNG entry of an icon.
PicturePtr readPng(const QByteArray &bytes, const QString &path)
{
    const std::optional<ImageBlock> block = ImageBlock::read(asBytes(bytes), 0, static_cast<std::size_t>(bytes.size()));
    if (!block)
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    std::vector<Picture::Header> headers = {{block->size(), block->bitDepth(), {}, 0}};
    PicturePtr picture = Picture::onDemand(Picture::Kind::Bitmap, std::move(headers),
                                           std::make_shared<const EncodedImages>(bytes, std::vector{*block}));
    if (!picture)
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    return picture;
}

PicturePtr readOtherFormat(const QByteArray &bytes, const char *format, const QString &path)
{
    if (qstrcmp(format, "PNG") == 0) // the program's own reader, as for a PNG inside an icon
        return readPng(bytes, path);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || std::int64_t{size.width()} * size.height() > WorkBudget::kMaxPixels)
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    const QImage image = reader.read();
    if (image.isNull())
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    std::vector<Picture::Entry> images;
    images.push_back({image.convertToFormat(QImage::Format_ARGB32_Premultiplied), image.depth(), {}});
    return std::make_shared<const Picture>(Picture::Kind::Bitmap, std::move(images));
}

// The file's bytes, read once; throws RuntimeError when it cannot be read. Bytes the length of
// one of those `known` are compared with it as they are read.
Read readFile(const QString &path, std::initializer_list<const QByteArray *> known)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        throw base::RuntimeError(base::ErrorNumber::BadFileName, path);
#if defined(Q_OS_WIN)
    return {readWithQFile(path)};
#else
    return path.startsWith(QLatin1String(":/")) ? Read{readWithQFile(path)} : readRegularFile(path, known);
#endif
}

} // namespace

PicturePtr FilePictureLoader::load(const QString &path)
{
    // Choosing a file reads it several times over, and stepping through a folder meets the
    // same bytes again: decoding them once is the whole cost of a choice.
    Read read = readFile(path, {last_ ? &lastBytes_ : nullptr, refused_ ? &refusedBytes_ : nullptr});
    if ((read.same && read.same == &lastBytes_) || (last_ && read.bytes == lastBytes_))
        return last_;
    // A hostile file may cost its whole budget to refuse; refusing it again is free.
    if ((read.same && read.same == &refusedBytes_) || (refused_ && read.bytes == refusedBytes_))
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    ++decodes_;
    PicturePtr picture;
    try {
        picture = fromBytes(read.bytes, path);
    } catch (const base::RuntimeError &) {
        refusedBytes_ = std::move(read.bytes);
        refused_ = true;
        throw;
    }
    lastBytes_ = std::move(read.bytes); // the same bytes the picture keeps, shared
    last_ = picture;
    return picture;
}

PicturePtr FilePictureLoader::read(const QString &path)
{
    return fromBytes(readFile(path, {}).bytes, path);
}

PicturePtr FilePictureLoader::fromBytes(const QByteArray &bytes, const QString &path)
{
    if (const char *format = otherFormat(asBytes(bytes)))
        return readOtherFormat(bytes, format, path);
    PicturePtr picture = IconDecoder::recognises(asBytes(bytes)) ? IconDecoder::read(bytes) : nullptr;
    if (!picture)
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    return picture;
}

PicturePtr FilePictureLoader::fromBytes(std::span<const std::uint8_t> bytes, const QString &path)
{
    return fromBytes(QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                     path);
}

} // namespace pictures
