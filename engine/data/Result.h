#pragma once
// Outcomes of operations that can fail at run time (files, decoding): a value or an error message.
// Errors are values; nothing here throws except reading the value of a failed result.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// An error message, convertible to any failed Status or Result<T>.
struct Error {
    std::string message;
};

inline Error fail(std::string message) {
    return Error{std::move(message)};
}

// Success, or an error message.
class [[nodiscard]] Status {
  public:
    Status() = default;  // success
    Status(Error error) : error_(std::move(error.message)) {}

    static Status success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& error() const {
        static const std::string none;
        return error_ ? *error_ : none;
    }

  private:
    std::optional<std::string> error_;
};

// A value, or an error message.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : error_;
    }
    Status status() const { return ok() ? Status() : Status(Error{error_}); }

    // Reading the value of a failed result is a programming error: it throws std::logic_error.
    T& value() & { return checked(); }
    const T& value() const& { return const_cast<Result*>(this)->checked(); }
    T&& value() && { return std::move(checked()); }
    T& operator*() & { return checked(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &checked(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

  private:
    T& checked() {
        if (!value_) throw std::logic_error("value of a failed result: " + error_);
        return *value_;
    }
    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine
