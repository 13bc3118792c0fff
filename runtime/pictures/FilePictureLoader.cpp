// SPDX-License-Identifier: MIT
// LoadPicture over the file system.
#include "FilePictureLoader.h"

#include "IconDecoder.h"
#include "PngDecoder.h"
#include "base/RuntimeError.h"
#include "files/FileNameCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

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

// Only an ordinary file is read. stat() first, so that a FIFO or a device is never
// opened at all; O_NONBLOCK and fstat() afterwards, for one swapped in between. A path of
// any length: a folder the lists show deeper than PATH_MAX holds files to read too.
QByteArray readRegularFile(const QString &path)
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

    // Read what the file holds now; it may have shrunk or grown since fstat.
    QByteArray data(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < data.size()) {
        const ssize_t got = ::read(fd.get(), data.data() + filled, static_cast<size_t>(data.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw base::RuntimeError(errno == EIO ? base::ErrorNumber::DeviceIO : base::ErrorNumber::PathFileAccess,
                                     path);
        }
        if (got == 0)
            break;
        filled += got;
    }
    data.truncate(filled);
    return data;
}
#endif

PicturePtr readOtherFormat(std::span<const std::uint8_t> bytes, const char *format, const QString &path)
{
    std::vector<Picture::Entry> images;
    if (qstrcmp(format, "PNG") == 0) { // the program's own reader, as for a PNG inside an icon
        const std::optional<PngDecoder::Header> header = PngDecoder::header(bytes);
        QImage image = PngDecoder::decode(bytes);
        if (!header || image.isNull())
            throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
        images.push_back({std::move(image), PngDecoder::bitsPerPixel(*header), {}});
        return std::make_shared<const Picture>(Picture::Kind::Bitmap, std::move(images));
    }
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || std::int64_t{size.width()} * size.height() > IconDecoder::kMaxTotalPixels)
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    const QImage image = reader.read();
    if (image.isNull())
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    images.push_back({image.convertToFormat(QImage::Format_ARGB32_Premultiplied), image.depth(), {}});
    return std::make_shared<const Picture>(Picture::Kind::Bitmap, std::move(images));
}

// The file's bytes, read once; throws RuntimeError when it cannot be read.
QByteArray readFile(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        throw base::RuntimeError(base::ErrorNumber::BadFileName, path);
#if defined(Q_OS_WIN)
    return readWithQFile(path);
#else
    return path.startsWith(QLatin1String(":/")) ? readWithQFile(path) : readRegularFile(path);
#endif
}

} // namespace

PicturePtr FilePictureLoader::load(const QString &path)
{
    QByteArray bytes = readFile(path);
    // Choosing a file reads it several times over, and stepping through a folder meets the
    // same bytes again: decoding them once is the whole cost of a choice.
    if (last_ && bytes == lastBytes_)
        return last_;
    // A hostile file may cost its whole budget to refuse; refusing it again is free.
    if (refused_ && bytes == refusedBytes_)
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    ++decodes_;
    PicturePtr picture;
    try {
        picture = fromBytes(asBytes(bytes), path);
    } catch (const base::RuntimeError &) {
        refusedBytes_ = std::move(bytes);
        refused_ = true;
        throw;
    }
    lastBytes_ = std::move(bytes);
    last_ = picture;
    return picture;
}

PicturePtr FilePictureLoader::read(const QString &path)
{
    return fromBytes(asBytes(readFile(path)), path);
}

PicturePtr FilePictureLoader::fromBytes(std::span<const std::uint8_t> bytes, const QString &path)
{
    if (const char *format = otherFormat(bytes))
        return readOtherFormat(bytes, format, path);
    if (!IconDecoder::recognises(bytes))
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    IconDecoder::Result decoded = IconDecoder::decode(bytes);
    if (decoded.images.empty())
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture, path);
    return std::make_shared<const Picture>(decoded.kind, std::move(decoded.images));
}

} // namespace pictures
