// Result<T>: a value or an error that a person can read. Every fallible function of the tree
// returns one; nothing throws across a module.
#pragma once

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace zel {

// What went wrong, for a window to say in its own language. The message is the whole English
// text; the detail is the part that a system call or a library gave, kept as it stands.
enum class ErrorKind
{
    Other, // only the message says what happened
    Missing, // the file does not exist or is not a file
    NotWritable, // a file or folder cannot be written
    Unreadable, // the picture cannot be read
    CannotRun, // a plug-in's code cannot run on this system
    DamagedArchive, // an archive is damaged or not what its name says
    Damaged, // a file of a known format is damaged or cut off
    TooLarge, // a file is larger than what is read of it
    OutOfMemory, // a picture does not fit in the memory or the limits that it may take
    PluginFailed, // a plug-in faulted or ended during its run; the detail says how
    PluginNoFilter, // a plug-in file has no filter at the index; the detail is its number
    PluginVersion // a plug-in's filter needs a newer interface; the detail is the version
};

struct Error
{
    std::string message;
    ErrorKind kind = ErrorKind::Other;
    std::string detail;
};

// The failed side of a Result, convertible to any Result<T>.
struct Failure
{
    Error error;
};

inline Failure fail(std::string message)
{
    return Failure{Error{std::move(message)}};
}

// An error of a kind: `message` is the English text, `detail` what a library or the system said.
inline Failure fail(ErrorKind kind, std::string message, std::string detail = {})
{
    return Failure{Error{std::move(message), kind, std::move(detail)}};
}

inline Failure fail(Error error)
{
    return Failure{std::move(error)};
}

template <class T> class [[nodiscard]] Result
{
public:
    using value_type = T;

    Result(T value)
        : state_(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Failure failure)
        : state_(std::in_place_index<1>, std::move(failure.error))
    {
    }

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() &
    {
        assert(has_value());
        return std::get<0>(state_);
    }
    const T& value() const&
    {
        assert(has_value());
        return std::get<0>(state_);
    }
    T&& value() &&
    {
        assert(has_value());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    template <class U> T value_or(U&& fallback) const&
    {
        return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    const Error& error() const
    {
        assert(!has_value());
        return std::get<1>(state_);
    }
    const std::string& message() const { return error().message; }

    // f: T -> Result<U>
    template <class F> auto and_then(F&& f) &&
    {
        using R = std::invoke_result_t<F, T&&>;
        if (!has_value())
            return R(Failure{error()});
        return std::forward<F>(f)(std::move(*this).value());
    }
    template <class F> auto and_then(F&& f) const&
    {
        using R = std::invoke_result_t<F, const T&>;
        if (!has_value())
            return R(Failure{error()});
        return std::forward<F>(f)(value());
    }

    // f: T -> U, giving Result<U>
    template <class F> auto transform(F&& f) &&
    {
        using U = std::invoke_result_t<F, T&&>;
        if (!has_value())
            return Result<U>(Failure{error()});
        return Result<U>(std::forward<F>(f)(std::move(*this).value()));
    }

    // Prefixes the error with where it happened: "photo.jpg: not a JPEG file".
    Result&& context(const std::string& where) &&
    {
        if (!has_value())
            std::get<1>(state_).message = where + ": " + std::get<1>(state_).message;
        return std::move(*this);
    }

private:
    std::variant<T, Error> state_;
};

// Success without a value.
struct Done
{
};

template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Done) { }
    Result(Failure failure)
        : error_(std::move(failure.error))
        , failed_(true)
    {
    }

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return !failed_; }
    const Error& error() const
    {
        assert(failed_);
        return error_;
    }
    const std::string& message() const { return error().message; }

    template <class F> auto and_then(F&& f) const
    {
        using R = std::invoke_result_t<F>;
        if (failed_)
            return R(Failure{error_});
        return std::forward<F>(f)();
    }

    Result&& context(const std::string& where) &&
    {
        if (failed_)
            error_.message = where + ": " + error_.message;
        return std::move(*this);
    }

private:
    Error error_;
    bool failed_ = false;
};

using Status = Result<void>;

inline Status ok()
{
    return {};
}

} // namespace zel
