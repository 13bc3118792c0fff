// SPDX-License-Identifier: MIT
// LoadPicture over the file system.
#include "FilePictureLoader.h"

#include "RuntimeError.h"

#include <QFileInfo>
#include <QImageReader>

namespace forms {

// Turns a file on disk into a shared, immutable Picture by having Qt's image reader decode one
// image after another, and throws a RuntimeError when the file does not exist or yields no image.
PicturePtr FilePictureLoader::load(const QString &path)
{
    return read(path);
}

PicturePtr FilePictureLoader::read(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw RuntimeError(ErrorNumber::FileNotFound, path);
    QImageReader reader(path);
    std::vector<Picture::Entry> images;
    do {
        QImage image = reader.read();
        // The depth comes from the image as Qt decoded it; after the conversion it would be 32 for
        // every entry.
        if (!image.isNull())
            images.push_back({image.convertToFormat(QImage::Format_ARGB32_Premultiplied), image.depth(), {}});
    } while (reader.jumpToNextImage());
    if (images.empty())
        throw RuntimeError(ErrorNumber::InvalidPicture, path);
    return std::make_shared<const Picture>(Picture::Kind::Icon, std::move(images));
}

} // namespace forms
