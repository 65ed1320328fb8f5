#pragma once

#include <stdexcept>
#include <string>

namespace zpdf {

/// Every failure of the library. The document that raised it cannot be finished.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The output could not be created or written; `what()` is the system's text.
class OutputError : public Error {
public:
    enum class Step { Open, Write };

    OutputError(Step step, const std::string& reason) : Error(reason), step_(step) {}
    Step step() const { return step_; }

private:
    Step step_;
};

}  // namespace zpdf
