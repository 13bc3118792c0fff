// SPDX-License-Identifier: MIT
// The Windows registry through advapi32's ANSI calls.
#include "Win32Registry.h"

#include <windows.h>

namespace services {

// Passes each registry call to its ANSI counterpart in advapi32 and returns the Windows status
// unchanged, converting only handles and integer types on the way. Since rights, types and results
// go through untranslated, these assertions stop the build if the handle width or a checked
// constant differs from the Windows headers.
static_assert(sizeof(HKEY) == sizeof(Registry::Key));
static_assert(RegistryAccess::Read == KEY_READ);
static_assert(RegistryType::String == REG_SZ && RegistryType::DWord == REG_DWORD);
static_assert(RegistryResult::Success == ERROR_SUCCESS && RegistryResult::MoreData == ERROR_MORE_DATA);

namespace {
HKEY handle(Registry::Key key)
{
    return reinterpret_cast<HKEY>(key); // NOLINT: a key handle is an opaque number
}
} // namespace

std::int32_t Win32Registry::openKey(Key parent, const std::string &path, std::uint32_t access, Key &result)
{
    HKEY opened = nullptr;
    const LONG status = RegOpenKeyExA(handle(parent), path.c_str(), 0, REGSAM(access), &opened);
    // On failure `result` keeps whatever the caller had in it.
    if (status == ERROR_SUCCESS)
        result = reinterpret_cast<Key>(opened);
    return status;
}

std::int32_t Win32Registry::queryValue(Key key, const std::string &name, std::uint32_t &type, unsigned char *data,
                                       std::uint32_t &size)
{
    DWORD valueType = 0;
    // DWORD is a distinct type from uint32_t, so the call fills locals; both are copied back
    // whatever the status, which is how the needed length reaches the caller with MoreData.
    DWORD dataSize = size;
    const LONG status = RegQueryValueExA(handle(key), name.c_str(), nullptr, &valueType, data, &dataSize);
    type = valueType;
    size = dataSize;
    return status;
}

std::int32_t Win32Registry::closeKey(Key key)
{
    return RegCloseKey(handle(key));
}

} // namespace services
