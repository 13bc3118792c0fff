// SPDX-License-Identifier: MIT
// While one is alive, the warnings libpng gives through Qt's PNG reader on this thread are
// dropped: a file the program reads fine prints nothing. Everything else the program or Qt
// says, on any thread, passes as before.
#pragma once

namespace forms {

class QuietPngWarnings {
public:
    QuietPngWarnings();
    ~QuietPngWarnings();
    QuietPngWarnings(const QuietPngWarnings &) = delete;
    QuietPngWarnings &operator=(const QuietPngWarnings &) = delete;
};

} // namespace forms
