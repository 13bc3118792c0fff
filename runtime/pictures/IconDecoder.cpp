// SPDX-License-Identifier: MIT
// Reads icon and cursor files from bytes in memory: the directory and headers at once, each
// image on demand.
#include "IconDecoder.h"

#include "ByteReader.h"
#include "EncodedImages.h"
#include "IconDirectory.h"

#include <algorithm>
#include <memory>

namespace pictures {

namespace {

constexpr std::uint16_t kTypeIcon = 1;
constexpr std::uint16_t kTypeCursor = 2;

} // namespace

bool IconDecoder::recognises(std::span<const std::uint8_t> bytes) noexcept
{
    const ByteReader in(bytes);
    const auto type = in.u16(2);
    if (!type || (*type != kTypeIcon && *type != kTypeCursor))
        return false;
    // A non-zero reserved word is tolerated, as Windows tolerates it, unless the file is
    // plainly a bitmap file (whose size field can put a 1 or 2 there).
    return !(bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M');
}

PicturePtr IconDecoder::read(const QByteArray &file, WorkBudget::Work *spent)
{
    if (spent)
        *spent = {};
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t *>(file.constData()),
                                              static_cast<std::size_t>(file.size()));
    if (!recognises(bytes))
        return nullptr;
    IconDirectory directory = IconDirectory::read(bytes);
    return Picture::onDemand(directory.kind, std::move(directory.entries),
                             std::make_shared<const EncodedImages>(file, std::move(directory.blocks)), spent);
}

IconDecoder::Result IconDecoder::decode(std::span<const std::uint8_t> bytes)
{
    Result result;
    if (!recognises(bytes))
        return result;
    result.kind = ByteReader(bytes).u16(2) == kTypeCursor ? Picture::Kind::Cursor : Picture::Kind::Icon;
    // The picture does not outlive this call: it may read the caller's bytes where they are.
    const PicturePtr picture = read(
        QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size())),
        &result.work);
    if (!picture)
        return result;
    result.images = picture->everyImage();
    result.work = picture->work();
    return result;
}

} // namespace pictures
