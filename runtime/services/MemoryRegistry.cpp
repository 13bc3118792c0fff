// SPDX-License-Identifier: MIT
// A registry kept in memory, answering as the Windows calls do.
#include "MemoryRegistry.h"

#include <algorithm>

namespace services {

namespace {

// Answers registry calls from two maps: keys_ holds values by root and folded path, and open_ ties
// each issued handle to such a place. createKey() and setValue() fill keys_; openKey() resolves a
// parent handle and relative path into a new handle, which queryValue() looks up through place()
// until closeKey() erases it. Paths and names are folded both when stored and when looked up,
// which makes matching ignore ASCII case.
std::string folded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

std::string joined(const std::string &base, const std::string &path)
{
    if (base.empty())
        return path;
    if (path.empty())
        return base;
    return base + '\\' + path;
}

bool isPredefined(Registry::Key key, std::uint32_t &root)
{
    // `root` is written only on a match.
    for (std::uint32_t r = 0x80000000; r <= 0x80000006; ++r) {
        if (Registry::root(r) == key) {
            root = r;
            return true;
        }
    }
    return false;
}

} // namespace

bool MemoryRegistry::place(Key key, Place &result) const
{
    std::uint32_t root = 0;
    if (isPredefined(key, root)) {
        // A predefined root needs no entry in open_; its path is empty.
        result = {root, {}};
        return true;
    }
    const auto it = open_.find(key);
    if (it == open_.end())
        return false;
    result = it->second;
    return true;
}

std::int32_t MemoryRegistry::openKey(Key parent, const std::string &path, std::uint32_t access, Key &result)
{
    Place base;
    if (!place(parent, base))
        return RegistryResult::InvalidHandle;
    const Place wanted{base.first, folded(joined(base.second, path))};
    // Logged before the checks below, so refused opens are recorded too, with `path` as the caller
    // spelled it.
    requests_.push_back({joined(base.second, path), access});
    // An empty path is the root itself, which opens even if createKey() never ran for it.
    if (!wanted.second.empty() && !keys_.contains(wanted))
        return RegistryResult::FileNotFound;
    // Existence is tested first, so a missing key here gives FileNotFound even when writing is
    // asked for.
    if (wanted.first == RegistryRoot::LocalMachine && (access & RegistryAccess::Writing) != 0)
        return RegistryResult::AccessDenied;
    result = nextHandle_;
    nextHandle_ += 4;
    open_[result] = wanted;
    return RegistryResult::Success;
}

std::int32_t MemoryRegistry::queryValue(Key key, const std::string &name, std::uint32_t &type, unsigned char *data,
                                        std::uint32_t &size)
{
    Place at;
    if (!place(key, at))
        return RegistryResult::InvalidHandle;
    const auto k = keys_.find(at);
    if (k == keys_.end())
        return RegistryResult::FileNotFound;
    const auto v = k->second.find(folded(name));
    if (v == k->second.end())
        return RegistryResult::FileNotFound;
    const std::string &stored = v->second.data;
    const auto length = std::uint32_t(stored.size());
    type = v->second.type;
    // Without a buffer the call succeeds and just reports the length.
    if (!data) {
        size = length;
        return RegistryResult::Success;
    }
    // With room for 4 bytes and 10 stored, nothing is copied and size becomes 10.
    if (size < length) {
        size = length;
        return RegistryResult::MoreData;
    }
    std::copy(stored.begin(), stored.end(), data);
    size = length;
    return RegistryResult::Success;
}

std::int32_t MemoryRegistry::closeKey(Key key)
{
    std::uint32_t root = 0;
    if (isPredefined(key, root))
        return RegistryResult::Success;
    return open_.erase(key) == 1 ? RegistryResult::Success : RegistryResult::InvalidHandle;
}

void MemoryRegistry::createKey(std::uint32_t root, const std::string &path)
{
    const std::string key = folded(path);
    // For `a\b\c` the loop adds `a` and `a\b`, so each parent can be opened too; keys already
    // there keep their values.
    for (std::size_t cut = key.find('\\'); cut != std::string::npos; cut = key.find('\\', cut + 1))
        keys_[{root, key.substr(0, cut)}];
    keys_[{root, key}];
}

void MemoryRegistry::setValue(std::uint32_t root, const std::string &path, const std::string &name, std::uint32_t type,
                              std::string data)
{
    createKey(root, path);
    keys_[{root, folded(path)}][folded(name)] = {type, std::move(data)};
}

} // namespace services
