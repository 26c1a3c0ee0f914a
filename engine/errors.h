// SPDX-License-Identifier: MIT
// The error classes of the calculator, each carrying the French message the user sees.
#pragma once

#include <exception>
#include <string>

// Messages are Windows-1252 text, like the display.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const std::string& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class EExternal : public Exception {
    using Exception::Exception;
};

class EMathError : public EExternal {
    using EExternal::EExternal;
};

// An invalid floating-point operation (square root of a negative number, ...).
class EInvalidOp : public EMathError {
public:
    EInvalidOp();
};

// A finite non-zero number divided by zero, or the logarithm of zero.
class EZeroDivide : public EMathError {
public:
    EZeroDivide();
};

// A rounded result beyond the largest finite extended value.
class EOverflow : public EMathError {
public:
    EOverflow();
};

// Never raised in the calculator's environment, where underflow is masked.
class EUnderflow : public EMathError {
public:
    EUnderflow();
};

// Text that is not a number, or a format pattern that is too long.
class EConvertError : public Exception {
    using Exception::Exception;
};
