// SPDX-License-Identifier: MIT
// The About dialog's reading of one registry value as text.
#include "KeyValueReader.h"

#include <algorithm>
#include <array>

namespace about {

namespace {

// The text of a number: its bytes as they came, highest first, two digits each. The
// cut of the terminating NUL has already taken a zero highest byte away.
std::string numberText(const std::string &bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "&h";
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        const auto byte = static_cast<unsigned char>(*it);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace

KeyValueReader::Result KeyValueReader::read(services::Registry &registry, std::uint32_t keyRoot,
                                            const std::string &keyName, const std::string &valueName)
{
    services::Registry::Key key = 0;
    if (registry.openKey(services::Registry::root(keyRoot), keyName, kAccess, key) != services::RegistryResult::Success)
        return {};

    std::array<unsigned char, kBufferSize> buffer{};
    std::uint32_t size = kBufferSize;
    std::uint32_t type = 0;
    if (registry.queryValue(key, valueName, type, buffer.data(), size) != services::RegistryResult::Success) {
        registry.closeKey(key);
        return {};
    }

    // One terminating NUL goes, and only that one.
    const std::uint32_t length = std::min(size, kBufferSize);
    std::string bytes(reinterpret_cast<const char *>(buffer.data()), length);
    if (length >= 1 && buffer[length - 1] == 0)
        bytes.pop_back();

    Result result;
    switch (type) {
    case services::RegistryType::String:
        result = {Outcome::Text, bytes};
        break;
    case services::RegistryType::DWord:
        result = {Outcome::Text, numberText(bytes)};
        break;
    default:
        result = {Outcome::Kept, {}};
        break;
    }
    registry.closeKey(key);
    return result;
}

} // namespace about
