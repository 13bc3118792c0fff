// SPDX-License-Identifier: MIT
// A registry kept in memory: the backend outside Windows (empty there, so nothing is
// found in it) and the one tests fill. It answers as the Windows calls do, and as a
// standard user sees the machine's keys: readable, but refused to any writing right.
#pragma once

#include "Registry.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace services {

class MemoryRegistry final : public Registry {
public:
    std::int32_t openKey(Key parent, const std::string &path, std::uint32_t access, Key &result) override;
    std::int32_t queryValue(Key key, const std::string &name, std::uint32_t &type, unsigned char *data,
                            std::uint32_t &size) override;
    std::int32_t closeKey(Key key) override;

    // Filling: the key (and every key above it) is created as needed; `data` is
    // stored exactly as given, terminating NULs included or not.
    void createKey(std::uint32_t root, const std::string &path);
    void setValue(std::uint32_t root, const std::string &path, const std::string &name, std::uint32_t type,
                  std::string data);

    // What was asked: every open (the key's full path below its root, and the rights).
    struct OpenRequest {
        std::string path;
        std::uint32_t access;
    };
    const std::vector<OpenRequest> &openRequests() const noexcept { return requests_; }
    // Keys opened and not closed yet.
    std::size_t openKeyCount() const noexcept { return open_.size(); }

private:
    struct Value {
        std::uint32_t type;
        std::string data;
    };
    // A key's place: its root and its path below it, folded to lower case (the
    // registry compares names without regard to case).
    using Place = std::pair<std::uint32_t, std::string>;

    bool place(Key key, Place &result) const;

    std::map<Place, std::map<std::string, Value>> keys_;
    std::map<Key, Place> open_;
    std::vector<OpenRequest> requests_;
    Key nextHandle_ = 0x1000;
};

} // namespace services
