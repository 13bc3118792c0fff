// SPDX-License-Identifier: MIT
// The Windows registry backend against a real registry: built with a cross compiler
// and run under wine in a private prefix, with the values written by this test.
// Plain C++ with no Qt: the exit status is the number of failed checks.
#include "services/Win32Registry.h"
#include "about/KeyValueReader.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const std::string &what)
{
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s\n", what.c_str());
    }
}

// The real backend, counting opens and closes and keeping the rights asked for.
class CountingRegistry final : public services::Registry {
public:
    std::int32_t openKey(Key parent, const std::string &path, std::uint32_t access, Key &result) override
    {
        accesses.push_back(access);
        const std::int32_t status = real.openKey(parent, path, access, result);
        opened += status == ERROR_SUCCESS;
        return status;
    }
    std::int32_t queryValue(Key key, const std::string &name, std::uint32_t &type, unsigned char *data,
                            std::uint32_t &size) override
    {
        return real.queryValue(key, name, type, data, size);
    }
    std::int32_t closeKey(Key key) override
    {
        const std::int32_t status = real.closeKey(key);
        closed += status == ERROR_SUCCESS;
        return status;
    }

    services::Win32Registry real;
    int opened = 0;
    int closed = 0;
    std::vector<std::uint32_t> accesses;
};

const char *const kKey = "SOFTWARE\\Orvanto tests\\Shared Tools";

// Stores `data` as given. A byte that is not NUL follows it in memory, since the
// registry adds a terminating NUL to a text whose next byte happens to be one.
bool store(HKEY key, const char *name, DWORD type, const std::string &data)
{
    std::string guarded = data + 'X';
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE *>(guarded.data()), DWORD(data.size())) ==
           ERROR_SUCCESS;
}

std::string dword(DWORD value)
{
    return std::string(reinterpret_cast<const char *>(&value), sizeof value);
}

struct Case {
    const char *name;
    DWORD type;
    std::string data;
    about::KeyValueReader::Outcome outcome;
    std::string text;
};

} // namespace

int main()
{
    using Outcome = about::KeyValueReader::Outcome;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        std::printf("FAIL: cannot create the test key\n");
        return 1;
    }
    const std::string x1023(1023, 'x');
    const std::string x1024(1024, 'x');
    const std::vector<Case> cases = {
        {"one NUL", REG_SZ, std::string("C:\\Program Files\\msinfo32.exe\0", 30), Outcome::Text,
         "C:\\Program Files\\msinfo32.exe"},
        {"two NULs", REG_SZ, std::string("abc\0\0", 5), Outcome::Text, std::string("abc\0", 4)},
        {"no NUL", REG_SZ, "abc", Outcome::Text, "abc"},
        {"1024 bytes", REG_SZ, x1023 + '\0', Outcome::Text, x1023},
        {"1025 bytes", REG_SZ, x1024 + '\0', Outcome::NotRead, ""},
        {"DWORD 0x00000105", REG_DWORD, dword(0x00000105), Outcome::Text, "&h000105"},
        {"DWORD 0x01000000", REG_DWORD, dword(0x01000000), Outcome::Text, "&h01000000"},
        {"binary", REG_BINARY, std::string("\x01\x02", 2), Outcome::Kept, ""},
    };
    for (const Case &c : cases)
        check(store(key, c.name, c.type, c.data), std::string("store ") + c.name);
    RegCloseKey(key);

    CountingRegistry registry;
    for (const Case &c : cases) {
        const about::KeyValueReader::Result read =
            about::KeyValueReader::read(registry, services::RegistryRoot::LocalMachine, kKey, c.name);
        check(read.outcome == c.outcome, std::string(c.name) + ": outcome");
        check(read.text == c.text, std::string(c.name) + ": text '" + read.text + "'");
    }
    const about::KeyValueReader::Result noValue =
        about::KeyValueReader::read(registry, services::RegistryRoot::LocalMachine, kKey, "no such value");
    check(noValue.outcome == Outcome::NotRead, "missing value");
    const about::KeyValueReader::Result noKey = about::KeyValueReader::read(
        registry, services::RegistryRoot::LocalMachine, "SOFTWARE\\Orvanto tests\\none", "PATH");
    check(noKey.outcome == Outcome::NotRead, "missing key");

    // Every key opened was closed, and only reading was asked for.
    check(registry.opened == int(cases.size()) + 1, "keys opened: " + std::to_string(registry.opened));
    check(registry.closed == registry.opened, "keys closed: " + std::to_string(registry.closed));
    for (std::uint32_t access : registry.accesses)
        check(access == KEY_READ, "access asked: " + std::to_string(access));

    // The backend itself: the size a value needs when it does not fit.
    services::Registry::Key opened = 0;
    check(registry.real.openKey(services::Registry::root(services::RegistryRoot::LocalMachine), kKey, KEY_READ,
                                opened) == ERROR_SUCCESS,
          "open");
    unsigned char small[4] = {};
    std::uint32_t size = sizeof small;
    std::uint32_t type = 0;
    check(registry.real.queryValue(opened, "1025 bytes", type, small, size) == ERROR_MORE_DATA, "more data");
    check(size == 1025 && type == REG_SZ, "size needed: " + std::to_string(size));
    check(registry.real.closeKey(opened) == ERROR_SUCCESS, "close");

    if (failures != 0) {
        std::printf("%d checks failed\n", failures);
        return 1;
    }
    std::printf("PASS\n");
    return 0;
}
