// SPDX-License-Identifier: MIT
// The test window: the chosen icon on a background colour the user picks.
#pragma once

#include "forms/Form.h"

namespace controls {
class CommonDialog;
class PictureBox;
} // namespace controls

namespace testwindow {

class Form2 : public forms::Form {
    Q_OBJECT

public:
    explicit Form2(core::Runtime &runtime);

    static const core::FormDefinition &Definition();

    controls::PictureBox *const Picture1;
    controls::CommonDialog *const CommonDialog1;

protected:
    void Form_QueryUnload(bool &Cancel, forms::UnloadMode unloadMode) override;

private:
    void Form_Click();
};

} // namespace testwindow
