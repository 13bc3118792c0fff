// SPDX-License-Identifier: MIT
// The Windows registry through advapi32's ANSI calls. Built on Windows only, and free
// of Qt, so that it can also be built and tested alone with a cross compiler.
#pragma once

#include "Registry.h"

namespace services {

class Win32Registry final : public Registry {
public:
    std::int32_t openKey(Key parent, const std::string &path, std::uint32_t access, Key &result) override;
    std::int32_t queryValue(Key key, const std::string &name, std::uint32_t &type, unsigned char *data,
                            std::uint32_t &size) override;
    std::int32_t closeKey(Key key) override;
};

} // namespace services
