// SPDX-License-Identifier: MIT
// The system registry, read through the three calls the program makes: open a key,
// query one of its values, close it. Free of Qt, so the Windows backend builds alone.
#pragma once

#include <cstdint>
#include <string>

namespace services {

class Registry {
public:
    // A key handle: a predefined root or a key opened by openKey.
    using Key = std::uintptr_t;

    // The handle of a predefined root, from its 32-bit number: sign-extended, as
    // the Windows headers widen them on 64-bit systems.
    static constexpr Key root(std::uint32_t predefined) noexcept
    {
        return Key(std::intptr_t(std::int32_t(predefined)));
    }

    virtual ~Registry() = default;

    // Opens `path` below `parent` with the rights in `access`; on success (0) the
    // new key is in `result`. Texts are bytes in the system's ANSI code page.
    virtual std::int32_t openKey(Key parent, const std::string &path, std::uint32_t access, Key &result) = 0;

    // Reads the value `name` of `key` into `data`, which holds `size` bytes; `size`
    // then holds the data's length (also when it did not fit: MoreData).
    virtual std::int32_t queryValue(Key key, const std::string &name, std::uint32_t &type, unsigned char *data,
                                    std::uint32_t &size) = 0;

    virtual std::int32_t closeKey(Key key) = 0;
};

// Predefined roots.
namespace RegistryRoot {
inline constexpr std::uint32_t CurrentUser = 0x80000001;
inline constexpr std::uint32_t LocalMachine = 0x80000002;
} // namespace RegistryRoot

// Access rights.
namespace RegistryAccess {
inline constexpr std::uint32_t QueryValue = 0x0001;
inline constexpr std::uint32_t SetValue = 0x0002;
inline constexpr std::uint32_t CreateSubKey = 0x0004;
inline constexpr std::uint32_t EnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t Notify = 0x0010;
inline constexpr std::uint32_t CreateLink = 0x0020;
inline constexpr std::uint32_t ReadControl = 0x00020000;
// Reading only: what a standard user is granted on the machine's keys.
inline constexpr std::uint32_t Read = ReadControl | QueryValue | EnumerateSubKeys | Notify;
// The rights that change a key; only an administrator holds them on the machine's keys.
inline constexpr std::uint32_t Writing = SetValue | CreateSubKey | CreateLink | 0x00010000 /* DELETE */ |
                                         0x00040000 /* WRITE_DAC */ | 0x00080000 /* WRITE_OWNER */;
} // namespace RegistryAccess

// Value types.
namespace RegistryType {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t String = 1;
inline constexpr std::uint32_t ExpandString = 2;
inline constexpr std::uint32_t Binary = 3;
inline constexpr std::uint32_t DWord = 4;
} // namespace RegistryType

// Results; only Success is ever tested by the program.
namespace RegistryResult {
inline constexpr std::int32_t Success = 0;
inline constexpr std::int32_t FileNotFound = 2;
inline constexpr std::int32_t AccessDenied = 5;
inline constexpr std::int32_t InvalidHandle = 6;
inline constexpr std::int32_t MoreData = 234;
} // namespace RegistryResult

} // namespace services
