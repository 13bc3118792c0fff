// SPDX-License-Identifier: MIT
// What a file or folder list shows, entry by entry, as the tests compare it.
#pragma once

#include <QStringList>

namespace testing_support {

template <class List> QStringList entries(const List &list)
{
    QStringList shown;
    for (int i = 0; i < list.ListCount(); ++i)
        shown << list.List(i);
    return shown;
}

} // namespace testing_support
