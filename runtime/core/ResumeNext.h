// SPDX-License-Identifier: MIT
// The resume-next error mode: each step runs on its own; a failing step is skipped.
#pragma once

#include "base/RuntimeError.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace core {

// The two kinds of step: one that returns nothing, one that yields a value.
template <class Step>
concept StepWithoutValue = std::is_void_v<std::invoke_result_t<Step>>;
template <class Step>
concept StepWithValue = !std::is_void_v<std::invoke_result_t<Step>>;

// Err as a handler sees it: 0 until a step fails, then that failure's number.
struct ErrRecord {
    int Number = 0;
    QString Description;
};

// Usage, one statement a step:
//   ResumeNext on;
//   on([&] { Dir1->setPath(Drive1->Drive()); });
//   if (on.Err().Number > 1) ...
// Entering the mode (constructing it) clears the error record.
class ResumeNext {
public:
    ResumeNext() = default;

    // Runs a step that returns nothing; a RuntimeError is recorded and swallowed.
    template <StepWithoutValue Step> bool operator()(Step &&step)
    {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const base::RuntimeError &e) {
            record(e);
            return false;
        }
    }

    // Runs a step that yields a value; empty when the step failed.
    template <StepWithValue Step> std::optional<std::invoke_result_t<Step>> operator()(Step &&step)
    {
        try {
            return std::forward<Step>(step)();
        } catch (const base::RuntimeError &e) {
            record(e);
            return std::nullopt;
        }
    }

    const ErrRecord &Err() const noexcept { return err_; }

private:
    void record(const base::RuntimeError &e)
    {
        err_.Number = e.number();
        err_.Description = e.description();
    }

    ErrRecord err_;
};

} // namespace core
