// SPDX-License-Identifier: MIT
// The order of names in the folder and file lists, as a file manager sorts them: by the
// user's language, case aside, numbers by value ("9" before "10").
#pragma once

#include <QString>

#include <vector>

namespace forms {

class NameOrder {
public:
    static void sort(std::vector<QString> &names);
};

} // namespace forms
