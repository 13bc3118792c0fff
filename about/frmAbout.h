// SPDX-License-Identifier: MIT
// The About dialog: title, version, description and the author line.
#pragma once

#include "Form.h"

class frmAbout : public forms::Form {
    Q_OBJECT

public:
    explicit frmAbout(forms::Runtime &runtime);

    static const forms::FormDefinition &Definition();

protected:
    void Form_Load() override;
};
