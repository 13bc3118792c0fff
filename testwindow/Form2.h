// SPDX-License-Identifier: MIT
// The test window: the chosen icon on a background colour the user picks.
#pragma once

#include "forms/Form.h"

namespace forms {
class CommonDialog;
class PictureBox;
} // namespace forms

class Form2 : public forms::Form {
    Q_OBJECT

public:
    explicit Form2(forms::Runtime &runtime);

    static const forms::FormDefinition &Definition();

    forms::PictureBox *const Picture1;
    forms::CommonDialog *const CommonDialog1;

protected:
    void Form_QueryUnload(bool &Cancel, forms::UnloadMode unloadMode) override;

private:
    void Form_Click();
};
