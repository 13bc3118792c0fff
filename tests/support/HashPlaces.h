// SPDX-License-Identifier: MIT
// Where the entries of an ext4 folder with a hash index lie: the positions a read reports
// are their hashes, so that a test can choose, among names it made, those that fall in the
// hash ranges it means to fill or leave empty.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace testing_support {

struct Placed {
    QByteArray name;
    std::uint64_t position;
};

// Every entry as one pass from the start reads it, each with its position: the position
// the read reported before it (the first's is 0). Empty when the positions go back.
std::vector<Placed> placesOf(const QByteArray &folder);

// Whether ext4 keeps the folder in a hash index.
bool indexed(const QByteArray &folder);

// Which of `ranges` ranges (files::IndexedFolder::rangeStart) the position lies in.
int rangeOf(std::uint64_t position, int ranges);

} // namespace testing_support
