// SPDX-License-Identifier: MIT
// The About dialog's reading of one registry value as text, in the ANSI bytes the
// registry gives. Free of Qt, so that it is tested against the Windows registry too.
#pragma once

#include "services/Registry.h"

#include <cstdint>
#include <string>

namespace about {

class KeyValueReader {
public:
    // A value longer than this cannot be read.
    static constexpr std::uint32_t kBufferSize = 1024;
    // The keys are only read: asking for more is refused on the machine's keys to a
    // standard user, and the lookup would then fail although the value is there.
    static constexpr std::uint32_t kAccess = services::RegistryAccess::Read;

    enum class Outcome {
        NotRead, // no such key or value, or data longer than the buffer
        Text,    // a text or a number, turned into `text`
        Kept,    // read, but of a type that is not turned into text
    };
    struct Result {
        Outcome outcome = Outcome::NotRead;
        std::string text;
    };

    // Opens `keyName` below the root `keyRoot`, reads `valueName` and closes the key
    // again on every path. A text loses its one terminating NUL; a number becomes
    // "&h" and its bytes' hexadecimal digits from the highest byte to the lowest.
    static Result read(services::Registry &registry, std::uint32_t keyRoot, const std::string &keyName,
                       const std::string &valueName);
};

} // namespace about
